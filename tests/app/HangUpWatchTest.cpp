// The watch over a connection's hang-up, on real sockets: a local one as the X display's
// usually is, and one over the network as a remote display's is.
#include "TestHarness.h"

#include "app/HangUpWatch.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Two connected ends: [0] the watched one (the program's), [1] the other (the server's).
struct Connection
{
    int ends[2] = {-1, -1};
    ~Connection()
    {
        for (const int end : ends)
            if (end >= 0)
                close(end);
    }
    void closeEnd(int which)
    {
        close(ends[which]);
        ends[which] = -1;
    }
};

void localConnection(Connection& c)
{
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, c.ends));
}

void networkConnection(Connection& c)
{
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(0, bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(listening, 1));
    ASSERT_EQ(0, getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length));
    c.ends[0] = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(0, connect(c.ends[0], reinterpret_cast<sockaddr*>(&address), sizeof address));
    c.ends[1] = accept(listening, nullptr, nullptr);
    close(listening);
    ASSERT_GE(c.ends[1], 0);
}

// Whether count reaches 1 within a few seconds.
bool calledOnce(const std::atomic<int>& count)
{
    for (int round = 0; round < 500 && count.load() == 0; ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return count.load() == 1;
}

// Whether count stays 0 for a while.
bool neverCalled(const std::atomic<int>& count)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return count.load() == 0;
}
} // namespace

// The other end goes, over either kind of connection: the watch tells it once, even
// with bytes for the owner waiting unread, and when the owner has closed its own
// descriptor meanwhile (the toolkit closing its display).
TEST(HangUpWatch, TellsOnceThatTheOtherEndHasGone)
{
    struct Case
    {
        const char* name;
        void (*connect)(Connection&);
        bool unreadBytes;
        bool ownerClosedFirst;
    };
    const Case cases[] = {
        {"a local connection", localConnection, false, false},
        {"a network connection", networkConnection, false, false},
        {"bytes waiting for the owner", localConnection, true, false},
        {"the owner's descriptor closed", localConnection, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Connection connection;
        c.connect(connection);
        if (HasFatalFailure())
            return;
        std::atomic<int> calls{0};
        HangUpWatch watch(connection.ends[0], [&calls] { ++calls; });
        ASSERT_TRUE(watch.watching());
        if (c.unreadBytes)
        {
            ASSERT_EQ(3, write(connection.ends[1], "abc", 3));
        }
        if (c.ownerClosedFirst)
            connection.closeEnd(0);
        EXPECT_TRUE(neverCalled(calls)) << "called before the other end went";
        connection.closeEnd(1);
        EXPECT_TRUE(calledOnce(calls));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(1, calls.load()) << "told more than once";
    }
}

// Whatever arrives stays for the owner: the watch reads nothing, and stopping it calls
// nothing.
TEST(HangUpWatch, ReadsNothingAndStopsQuietly)
{
    Connection connection;
    localConnection(connection);
    std::atomic<int> calls{0};
    {
        HangUpWatch watch(connection.ends[0], [&calls] { ++calls; });
        ASSERT_TRUE(watch.watching());
        ASSERT_EQ(5, write(connection.ends[1], "hello", 5));
        EXPECT_TRUE(neverCalled(calls));
    }
    char read[8] = {};
    EXPECT_EQ(5, recv(connection.ends[0], read, sizeof read, MSG_DONTWAIT));
    EXPECT_STREQ("hello", read);
    // Gone only once the watch has stopped: nobody is told.
    connection.closeEnd(1);
    EXPECT_TRUE(neverCalled(calls));
}

// No descriptor to watch (no X connection): nothing is watched, nothing called.
TEST(HangUpWatch, WithoutADescriptorWatchesNothing)
{
    std::atomic<int> calls{0};
    const HangUpWatch watch(-1, [&calls] { ++calls; });
    EXPECT_FALSE(watch.watching());
    EXPECT_EQ(0, calls.load());
}
