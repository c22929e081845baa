// Cancelling a long call from another thread: the attached databases are listed here,
// each with what its own thread publishes of its call in progress, so that such a
// thread reaches their handles without touching the objects the program's own thread
// is using. The time a call has run is measured by the thread that looks, by seeing
// the same call running again and again.
#include "Internal.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace
{
using IBPP::detail::CallsInProgress;

struct Attachment
{
    isc_db_handle handle;
    CallsInProgress* calls;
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

bool CancelLongCalls(unsigned minimumMs)
{
    bool cancelledOne = false;
    const std::int64_t now = nowNs();
    std::lock_guard<std::mutex> hold(attachedLock);
    for (Attachment& a : attached)
    {
        CallsInProgress& calls = *a.calls;
        if (!calls.running.load(std::memory_order_acquire))
            continue;
        const std::uint64_t call = calls.begun.load(std::memory_order_relaxed);
        if (call != calls.seen)
        {
            // A call not seen before: its time starts now, not when it began, so that
            // it is cancelled no sooner than minimumMs after it began.
            calls.seen = call;
            calls.seenSinceNs = now;
            calls.cancelled = false;
            continue;
        }
        if (calls.cancelled || now - calls.seenSinceNs < std::int64_t(minimumMs) * 1000000)
            continue;
        calls.cancelled = true;
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &a.handle, fb_cancel_raise);
        cancelledOne = true;
    }
    return cancelledOne;
}

} // namespace IBPP
