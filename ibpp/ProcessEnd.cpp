// The end of the process: the client library's own shutdown kept from acting on a
// signal and run at the end, new calls stopped, and the program told of each commit.
#include "Internal.h"

namespace
{
// Runs on a thread of the library, never on the program's: it only answers.
int refuseSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}
} // namespace

namespace IBPP
{

namespace detail
{
std::atomic<bool> newCallsStopped{false};
std::atomic<bool> rolledBackAfterStop{false};
std::atomic<int> writingTransactions{0};
namespace
{
std::atomic<CommitWatch*> installedWatch{nullptr};
}
CommitWatch* commitWatch()
{
    return installedWatch.load();
}
} // namespace detail

void StopNewCalls()
{
    detail::newCallsStopped = true;
}

bool NewCallsStopped()
{
    return detail::newCallsStopped.load();
}

bool RolledBackAfterStop()
{
    return detail::rolledBackAfterStop.load();
}

bool ChangesInProgress()
{
    return detail::writingTransactions.load() > 0;
}

void SetCommitWatch(CommitWatch* watch)
{
    detail::installedWatch = watch;
}

bool KeepEngineOnSignals()
{
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    return !(status[0] == 1 && status[1] != 0);
}

void ShutdownClient(unsigned timeoutMs)
{
    fb_shutdown(timeoutMs, fb_shutrsn_app_stopped);
}

} // namespace IBPP
