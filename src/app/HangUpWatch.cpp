#include "app/HangUpWatch.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

HangUpWatch::HangUpWatch(int descriptor, std::function<void()> onHangUp)
    : onHangUp(std::move(onHangUp))
{
    // Above the standard descriptors, and not handed to the programs a child runs.
    watched = descriptor >= 0 ? fcntl(descriptor, F_DUPFD_CLOEXEC, 3) : -1;
    if (watched < 0)
        return;
    if (pipe2(stopRequest, O_CLOEXEC) != 0)
    {
        close(watched);
        watched = -1;
        return;
    }
    thread = std::thread([this] { run(); });
}

HangUpWatch::~HangUpWatch()
{
    if (!thread.joinable())
        return;
    close(stopRequest[1]);
    thread.join();
    close(stopRequest[0]);
    close(watched);
}

void HangUpWatch::run()
{
    // Asked for the hang-up alone (POLLRDHUP: the other end closed, over a local or a
    // network connection); POLLHUP and POLLERR come unasked. Not POLLIN: what arrives
    // for the owner would wake the watch again and again.
    pollfd watchedEnds[2] = {{watched, POLLRDHUP, 0}, {stopRequest[0], POLLIN, 0}};
    for (;;)
    {
        if (poll(watchedEnds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watchedEnds[1].revents != 0 || (watchedEnds[0].revents & POLLNVAL))
            return;
        if (watchedEnds[0].revents & (POLLRDHUP | POLLHUP | POLLERR))
        {
            onHangUp();
            return;
        }
    }
}
