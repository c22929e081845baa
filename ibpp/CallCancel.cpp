// Cancelling a long call from another thread: the attached databases are listed here,
// each with what its own thread publishes of its call in progress, so that such a
// thread reaches their handles without touching the objects the program's own thread
// is using.
#include "Internal.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace
{
struct Attachment
{
    isc_db_handle handle;
    IBPP::detail::CallsInProgress* calls;
};

std::mutex attachedLock;
std::vector<Attachment> attached;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

namespace IBPP
{
namespace detail
{

TrackedCall::TrackedCall(CallsInProgress& calls) : mCalls(calls)
{
    // Counted first: a reader that sees this start also sees the count that names it.
    mCalls.begun.fetch_add(1);
    mCalls.startedNs.store(nowNs());
}

void registerAttachment(isc_db_handle handle, CallsInProgress* calls)
{
    std::lock_guard<std::mutex> hold(attachedLock);
    attached.push_back({handle, calls});
}

void unregisterAttachment(isc_db_handle handle)
{
    // Held while a cancel runs: a handle is never detached under it.
    std::lock_guard<std::mutex> hold(attachedLock);
    attached.erase(std::remove_if(attached.begin(), attached.end(),
                                  [handle](const Attachment& a) { return a.handle == handle; }),
                   attached.end());
}

} // namespace detail

void CancelLongCalls(unsigned minimumMs)
{
    const std::int64_t minimumNs = std::int64_t(minimumMs) * 1000000;
    std::lock_guard<std::mutex> hold(attachedLock);
    for (Attachment& a : attached)
    {
        // The same call before and after reading its start: not one that ended and
        // another that began in between.
        const std::uint64_t call = a.calls->begun.load();
        const std::int64_t started = a.calls->startedNs.load();
        if (started == 0 || a.calls->begun.load() != call || a.calls->cancelled == call
            || nowNs() - started < minimumNs)
            continue;
        a.calls->cancelled = call;
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &a.handle, fb_cancel_raise);
    }
}

} // namespace IBPP
