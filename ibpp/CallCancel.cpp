// Cancelling the call in progress from another thread: the attached databases are
// listed here so that such a thread reaches their handles without touching the
// objects the program's own thread is using.
#include "Internal.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::mutex attachedLock;
std::vector<isc_db_handle> attached;
} // namespace

namespace IBPP
{
namespace detail
{

void registerAttachment(isc_db_handle handle)
{
    std::lock_guard<std::mutex> hold(attachedLock);
    attached.push_back(handle);
}

void unregisterAttachment(isc_db_handle handle)
{
    // Held while a cancel runs: a handle is never detached under it.
    std::lock_guard<std::mutex> hold(attachedLock);
    attached.erase(std::remove(attached.begin(), attached.end(), handle), attached.end());
}

} // namespace detail

void CancelCallsInProgress()
{
    std::lock_guard<std::mutex> hold(attachedLock);
    for (isc_db_handle handle : attached)
    {
        // An attachment with no call in progress answers "nothing to cancel" and keeps
        // nothing pending for its next call.
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &handle, fb_cancel_raise);
    }
}

} // namespace IBPP
