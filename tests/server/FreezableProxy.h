// A TCP relay on loopback between the program and the server that can stop relaying
// (a network that drops everything, a server that no longer answers), or stop only
// after the server's next answer, and then drop its connections, after which the
// server sees its client gone.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

class FreezableProxy
{
public:
    explicit FreezableProxy(int targetPort) : target(targetPort)
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), length);
        listen(listener, 8);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        listeningPort = ntohs(address.sin_port);
        if (pipe(wake) != 0)
            wake[0] = wake[1] = -1;
        thread = std::thread([this] { run(); });
    }
    ~FreezableProxy()
    {
        command(stop);
        thread.join();
        close(listener);
        close(wake[0]);
        close(wake[1]);
    }
    FreezableProxy(const FreezableProxy&) = delete;
    FreezableProxy& operator=(const FreezableProxy&) = delete;

    int port() const { return listeningPort; }
    // Nothing more is relayed either way; what was sent stays unread.
    void freeze() { command(frozen); }
    // What the client sends until the server next answers is relayed, and that answer;
    // what the client sends after it stays unread: the call then in progress goes
    // through, the one after it never gets an answer.
    void holdRequestsAfterNextAnswer() { command(answerThenHold); }
    // Closes every connection on both sides.
    void dropConnections() { command(dropped); }

private:
    enum State { relaying, answerThenHold, holdingRequests, frozen, dropped, stop };

    static sockaddr_in loopback(int port)
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

    // Tells the relaying thread and waits until it has acted.
    void command(State next)
    {
        state = next;
        acted = false;
        const ssize_t written = write(wake[1], "!", 1);
        (void)written;
        while (!acted && next != stop)
            usleep(1000);
    }

    void closeLinks()
    {
        for (const auto& [client, server] : links)
        {
            close(client);
            close(server);
        }
        links.clear();
    }

    void run()
    {
        for (;;)
        {
            std::vector<pollfd> fds = {{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
            // Whose link each of the relayed descriptors after the first two is.
            std::vector<size_t> linkOf;
            const bool requests = state == relaying || state == answerThenHold;
            const bool answers = requests || state == holdingRequests;
            for (size_t l = 0; l < links.size(); ++l)
            {
                if (requests)
                {
                    fds.push_back({links[l].first, POLLIN, 0});
                    linkOf.push_back(l);
                }
                if (answers)
                {
                    fds.push_back({links[l].second, POLLIN, 0});
                    linkOf.push_back(l);
                }
            }
            if (poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents)
            {
                char byte;
                const ssize_t count = read(wake[0], &byte, 1);
                (void)count;
                if (state == stop)
                {
                    closeLinks();
                    return;
                }
                if (state == dropped)
                    closeLinks();
                acted = true;
                continue;
            }
            if (fds[1].revents)
            {
                const int client = accept(listener, nullptr, nullptr);
                const int server = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address = loopback(target);
                if (client >= 0 && connect(server, reinterpret_cast<sockaddr*>(&address),
                                           sizeof address) == 0)
                    links.emplace_back(client, server);
                else
                {
                    close(client);
                    close(server);
                }
            }
            for (size_t i = 2; i < fds.size(); ++i)
            {
                if (!fds[i].revents)
                    continue;
                const auto& link = links[linkOf[i - 2]];
                const bool answer = fds[i].fd == link.second;
                const int to = answer ? link.first : link.second;
                char buffer[65536];
                const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
                if (count <= 0 || write(to, buffer, size_t(count)) != count)
                {
                    // One side has gone: the other one is told by the close.
                    close(link.first);
                    close(link.second);
                    links.erase(links.begin() + long(linkOf[i - 2]));
                    break;
                }
                if (answer && state == answerThenHold)
                {
                    state = holdingRequests;
                    break;
                }
            }
        }
    }

    int target;
    int listener = -1;
    int listeningPort = 0;
    int wake[2] = {-1, -1};
    std::atomic<State> state{relaying};
    std::atomic<bool> acted{false};
    std::vector<std::pair<int, int>> links;  // client, server
    std::thread thread;
};
