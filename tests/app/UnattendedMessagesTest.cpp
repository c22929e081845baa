// What the unattended run says on the error output: each message meant for its user
// once, on one line, before the box that shows it.
#include "ErrorOutputFile.h"
#include "RecordingMessages.h"
#include "TestHarness.h"

#include "app/UnattendedMessages.h"
#include "engine/RecordPrompt.h"
#include "engine/RememberingPrompt.h"

// A warning of the run reaches its box through the message handler and the record
// prompt both; it is said once, and not at all once the user has silenced it.
TEST(UnattendedMessages, ARecordWarningIsSaidOnceUnlessSilenced)
{
    const wxString kind = RecordWarningKind::decimalDigitsLost;
    for (const bool silenced : {false, true})
    {
        SCOPED_TRACE(silenced ? "silenced" : "shown");
        defaultRecordPrompt().setWarningHidden(kind, silenced);
        RecordingMessages boxes;
        ScopedMessageHandler use(boxes);
        testing_support::ErrorOutputFile output(testing_support::makeTempDir("said")
                                                + "/stderr.txt");
        {
            UnattendedMessages messages;
            recordPrompt().warn(kind, "Decimal digits lost", "1.239 is stored as\n1.23.");
        }
        output.restore();
        defaultRecordPrompt().setWarningHidden(kind, false);
        if (silenced)
        {
            EXPECT_EQ("", output.text());
            EXPECT_TRUE(boxes.messages.empty());
            continue;
        }
        EXPECT_EQ("quarnello: Decimal digits lost 1.239 is stored as 1.23.\n", output.text());
        ASSERT_EQ(1u, boxes.messages.size());
        EXPECT_TRUE(boxes.messages[0].dismissible);
    }
}
