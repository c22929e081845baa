/*
 * Relays X clients that connect to an abstract Unix socket of its own to the real server's
 * abstract socket. It counts the bytes the server sends and cuts every connection once the count
 * reaches the limit. The constructor binds the first free display number and starts serve on a
 * thread. serve polls the wake pipe, the listener and both ends of each connection, copying data
 * both ways. After a cut the listener is closed and wasCut is set; the destructor wakes the loop
 * through the pipe and joins before closing descriptors.
 */
#include "CuttingDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// The abstract name that X clients on Linux try first for display :number (the X
// server listens there too).
socklen_t xSocketAddress(int number, sockaddr_un& address)
{
    // The leading NUL makes this a Linux abstract socket name, with no file created. The returned
    // length covers only the bytes used: display 1000 gives 1 + 16 + 4 = 21 name bytes.
    const std::string name = std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(number);
    address = {};
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    return socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
}

bool writeAll(int descriptor, const char* data, size_t size)
{
    // Repeats partial writes and retries on EINTR. A write of zero or an error returns false,
    // which callers treat as the connection ending.
    while (size > 0)
    {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// A client's connection and the one to the server made for it.
struct Connection
{
    int client;
    int server;
};

void closeBoth(const Connection& connection)
{
    close(connection.client);
    close(connection.server);
}
} // namespace

CuttingDisplay::CuttingDisplay(const std::string& server, long cutAfterBytes,
                               std::function<void()> beforeCut)
    : serverDisplay(server), cutAfter(cutAfterBytes), beforeCut(std::move(beforeCut))
{
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // On failure displayName stays empty, so ok() is false and no thread is started.
    if (listener < 0 || pipe2(wake, O_CLOEXEC) != 0)
        return;
    // Above the numbers X servers and the other tests' displays take.
    for (int number = 1000 + getpid() % 2000; number < 4000; ++number)
    {
        sockaddr_un address;
        const socklen_t length = xSocketAddress(number, address);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0)
        {
            // If listen fails after a successful bind, the loop still stops without a name, so
            // ok() is false.
            if (listen(listener, 8) == 0)
                displayName = ":" + std::to_string(number);
            break;
        }
    }
    if (!displayName.empty())
        thread = std::thread([this] { serve(); });
}

CuttingDisplay::~CuttingDisplay()
{
    if (thread.joinable())
    {
        const char stop = 1;
        // The byte makes wake[0] readable, and serve leaves its loop when it sees this.
        writeAll(wake[1], &stop, 1);
        thread.join();
    }
    for (int descriptor : {listener, wake[0], wake[1]})
        if (descriptor >= 0)
            close(descriptor);
}

void CuttingDisplay::serve()
{
    // Drops the leading colon of ":<n>" to get the server's display number.
    const int serverNumber = std::stoi(serverDisplay.substr(1));
    std::vector<Connection> connections;
    std::vector<char> buffer(64 * 1024);
    for (;;)
    {
        // The wake pipe sits at index 0, the listener at 1 while it is open, and then each
        // connection's client and server fds. So connections[i] lies at first+2i and first+2i+1.
        std::vector<pollfd> watched = {{wake[0], POLLIN, 0}};
        if (listener >= 0)
            watched.push_back({listener, POLLIN, 0});
        const size_t first = watched.size();
        for (const Connection& c : connections)
        {
            watched.push_back({c.client, POLLIN, 0});
            watched.push_back({c.server, POLLIN, 0});
        }
        // Waits with no timeout. EINTR repeats the round; any other poll error ends serving.
        if (poll(watched.data(), watched.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents)
            break;
        // Looked at from the next round on: this round's answers are for the others.
        std::vector<Connection> accepted;
        if (listener >= 0 && watched[1].revents)
        {
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address;
            const socklen_t length = xSocketAddress(serverNumber, address);
            // If the real server cannot be reached, the new client is closed at once and sees its
            // connection drop.
            if (client >= 0 && server >= 0
                && connect(server, reinterpret_cast<sockaddr*>(&address), length) == 0)
                accepted.push_back({client, server});
            else
            {
                for (int descriptor : {client, server})
                    if (descriptor >= 0)
                        close(descriptor);
            }
        }
        bool cutNow = false;
        std::vector<Connection> kept;
        for (size_t i = 0; i < connections.size(); ++i)
        {
            const Connection& c = connections[i];
            bool ended = false;
            if (watched[first + 2 * i].revents)
            {
                // Client-to-server data is copied unchanged and never counted toward the limit.
                const ssize_t got = read(c.client, buffer.data(), buffer.size());
                ended = got <= 0 || !writeAll(c.server, buffer.data(), size_t(got));
            }
            // Once cutNow is set, no later connection in this round reads from the server, so no
            // byte passes the limit.
            if (!ended && !cutNow && watched[first + 2 * i + 1].revents)
            {
                const ssize_t got = read(c.server, buffer.data(), buffer.size());
                if (got <= 0)
                    ended = true;
                else
                {
                    long passed = got;
                    const long before = fromServer.load();
                    // For example, with cutAfter 20000, 19000 bytes already sent and 1500 read,
                    // only 1000 are passed and the cut follows. A limit of 0 passes nothing and
                    // cuts on the first read.
                    if (cutAfter >= 0 && before + got >= cutAfter)
                    {
                        passed = cutAfter - before;
                        cutNow = true;
                    }
                    ended = !writeAll(c.client, buffer.data(), size_t(passed));
                    // Only the bytes actually passed to clients are counted.
                    fromServer += passed;
                }
            }
            if (ended)
                closeBoth(c);
            else
                kept.push_back(c);
        }
        kept.insert(kept.end(), accepted.begin(), accepted.end());
        connections = kept;
        if (cutNow)
        {
            // beforeCut runs before any connection closes, so a signal can go out together with
            // the loss.
            if (beforeCut)
                beforeCut();
            for (const Connection& c : connections)
                closeBoth(c);
            connections.clear();
            // With the listener at -1, later rounds poll only the wake pipe until the destructor
            // stops the loop.
            close(listener);
            listener = -1;
            wasCut = true;
        }
    }
    // Closes whatever connections are still open when serving stops.
    for (const Connection& c : connections)
        closeBoth(c);
}
