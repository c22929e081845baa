// What blocking work reports under its busy box reaches the user only once the box is
// gone, in order, and nothing is lost or changed on the way.
#include "TestHarness.h"
#include "RecordingMessages.h"

#include "toolkit/BusyScope.h"

#include "database/DatabaseConnection.h"
#include "ibpp.h"

#include <wx/frame.h>

namespace
{
struct ScopeFrame
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "busy");
    ~ScopeFrame() { frame->Destroy(); }
};
}

TEST(BusyScope, MessagesWaitForTheBusyBoxAndKeepTheirOrder)
{
    ScopeFrame owner;
    RecordingMessages said(true);
    ScopedMessageHandler use(said);
    {
        BusyScope busy("Working...", owner.frame);
        messageHandler().show(MessageHandler::Severity::error, "First", "one", owner.frame);
        // The engine error of a real failed connection, with its codes.
        EXPECT_FALSE(DatabaseConnection::getInstance().connectDatabase(
            "", testing_support::makeTempDir() + "/missing.fdb", "SYSDBA", "x", "UTF8"));
        // A warning one may silence needs its answer at once.
        EXPECT_TRUE(messageHandler().showDismissible("Now", "two", "Do not show again"));
        ASSERT_EQ(1u, said.messages.size());
        EXPECT_EQ("Now", said.messages[0].caption);
        EXPECT_TRUE(said.engineErrors.empty());
    }
    ASSERT_EQ(2u, said.messages.size());
    EXPECT_EQ("First", said.messages[1].caption);
    EXPECT_EQ("one", said.messages[1].message);
    EXPECT_EQ(owner.frame, said.messages[1].parent);
    ASSERT_EQ(1u, said.engineErrors.size());
    EXPECT_NE(std::string::npos, said.engineErrors[0].find("Engine Message"));
    // The handler in place before the scope is back.
    EXPECT_EQ(&said, &messageHandler());
}
