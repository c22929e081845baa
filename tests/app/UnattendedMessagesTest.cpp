// What the unattended run says on the error output: each message meant for its user
// once, on one line, before the box that shows it.
#include "ErrorOutputFile.h"
#include "RecordingMessages.h"
#include "TempDatabase.h"
#include "TestHarness.h"

#include <functional>

#include "app/UnattendedMessages.h"
#include "database/TextConversion.h"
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

// An engine message whose bytes are not all UTF-8 (the engine quotes a token by its
// first byte), and a text holding a character that UTF-8 cannot carry: the line keeps
// the whole text, with U+FFFD in their place, and so does the error that ends the run.
TEST(UnattendedMessages, ALineKeepsTheWholeTextOfAnEngineMessageThatIsNotUtf8)
{
    class EngineText : public IBPP::Exception
    {
    public:
        explicit EngineText(const std::string& text) : IBPP::Exception("", "") { mText = text; }
    };
    const std::string replaced = "\xEF\xBF\xBD";
    struct Case
    {
        const char* name;
        std::function<void(UnattendedMessages&)> say;
        std::string line;
    };
    const Case cases[] = {
        {"a cut character at the end",
         [](UnattendedMessages& m) {
             m.engineError(EngineText("Engine Message :\nToken unknown - line 1, column 28\n-\xC3"));
         },
         "Engine Message : Token unknown - line 1, column 28 -" + replaced},
        {"a cut character amid the text",
         [](UnattendedMessages& m) {
             m.engineError(EngineText("Engine Message :\nTable unknown\nKUNDEN_\xC3\nAt line 1"));
         },
         "Engine Message : Table unknown KUNDEN_" + replaced + " At line 1"},
        {"Latin-1",
         [](UnattendedMessages& m) { m.engineError(EngineText("Engine Message :\nM\xFCller")); },
         "Engine Message : M" + replaced + "ller"},
        {"a lone surrogate",
         [](UnattendedMessages& m) { m.sayError(wxString(L"a") + wxUniChar(0xD800) + L"b"); },
         "a" + replaced + "b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingMessages boxes;
        ScopedMessageHandler use(boxes);
        testing_support::ErrorOutputFile output(testing_support::makeTempDir("said")
                                                + "/stderr.txt");
        wxString error;
        {
            UnattendedMessages messages;
            c.say(messages);
            error = messages.firstError();
        }
        output.restore();
        EXPECT_EQ("quarnello: " + c.line + "\n", output.text());
        EXPECT_EQ(c.line, diagnosticBytes(error)) << "as the line that ends the run says it";
    }

    // The engine's own message for a character after the end of a statement.
    testing_support::TempDatabase tdb;
    RecordingMessages boxes;
    ScopedMessageHandler use(boxes);
    testing_support::ErrorOutputFile output(testing_support::makeTempDir("said") + "/stderr.txt");
    try
    {
        tdb.run({"select 1 from rdb$database \xC3\xA9"});
        ADD_FAILURE() << "the statement ran";
    }
    catch (const IBPP::Exception& e)
    {
        UnattendedMessages messages;
        messages.engineError(e);
    }
    output.restore();
    EXPECT_NE(std::string::npos,
              output.text().find("quarnello: Engine Message : Dynamic SQL Error SQL error code = "
                                 "-104 Token unknown - line 1, column 28 " + replaced))
        << output.text();
}
