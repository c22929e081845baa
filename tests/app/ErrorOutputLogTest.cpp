// The toolkit's log in the program: its errors, warnings and messages are lines of the
// error output, and no box; in an unattended run each error or warning is said once.
#include "ErrorOutputFile.h"
#include "RecordingMessages.h"
#include "TestHarness.h"

#include "app/ErrorOutputLog.h"
#include "app/UnattendedMessages.h"

#include <wx/log.h>

namespace
{
// The toolkit's log of a GUI program, as it makes it on first use, while one lives;
// then the log from before.
class GuiLogFirst
{
public:
    GuiLogFirst() : previous(wxLog::SetActiveTarget(new wxLogGui)) {}
    ~GuiLogFirst() { delete wxLog::SetActiveTarget(previous); }
    GuiLogFirst(const GuiLogFirst&) = delete;
    GuiLogFirst& operator=(const GuiLogFirst&) = delete;

private:
    wxLog* previous;
};
} // namespace

// A box of the toolkit's log would be a modal dialog, which fails the test.
TEST(ErrorOutputLog, TheToolkitsLogIsWrittenToTheErrorOutputAndShowsNoBox)
{
    GuiLogFirst gui;
    sendLogToErrorOutput();
    testing_support::ErrorOutputFile output(testing_support::makeTempDir("log") + "/stderr.txt");
    wxLogError("Can't open file '%s'", "/nonexistent/input.xml");
    wxLogWarning("Unknown encoding");
    wxLogMessage("Done");
    wxLog::FlushActive();
    output.restore();
    for (const char* said : {"Can't open file '/nonexistent/input.xml'", "Unknown encoding", "Done"})
        EXPECT_NE(std::string::npos, output.text().find(said)) << output.text();
}

// The unattended run says the toolkit's errors and warnings on its own lines, and
// nothing more of them.
TEST(ErrorOutputLog, AnUnattendedRunSaysEachErrorOnce)
{
    GuiLogFirst gui;
    sendLogToErrorOutput();
    RecordingMessages boxes;
    ScopedMessageHandler use(boxes);
    testing_support::ErrorOutputFile output(testing_support::makeTempDir("log") + "/stderr.txt");
    {
        UnattendedMessages messages;
        wxLogError("Can't open file '%s'", "/nonexistent/input.xml");
        wxLogWarning("Unknown encoding");
        wxLog::FlushActive();
        EXPECT_EQ("Can't open file '/nonexistent/input.xml'", messages.firstError());
    }
    output.restore();
    EXPECT_EQ("quarnello: Can't open file '/nonexistent/input.xml'\n"
              "quarnello: Unknown encoding\n",
              output.text());
    EXPECT_TRUE(boxes.messages.empty());
}
