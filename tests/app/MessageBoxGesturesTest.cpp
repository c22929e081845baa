// Every kind of box the program shows, shown for real and played with the mouse and
// the keyboard on its text: no click or key on it writes a GTK or Pango critical or
// ends the program (GTK's own message box, whose text is a selectable label, does
// both), and Ctrl+C and the context menu's Copy put the whole text on the clipboard.
// Each test runs in a child process of its own on an X server of its own: a crash ends
// only the child, and the clipboard, which is the display's, holds only what the
// child's boxes put there (the tests that share a display copy texts of their own).
#include "GLibMessages.h"
#include "OwnDisplayChild.h"
#include "ShownBoxGestures.h"
#include "TempDatabase.h"
#include "TestHarness.h"
#include "TopFrame.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/MessageBoxHandler.h"
#include "database/ErrorBoxes.h"
#include "engine/RunDialogs.h"
#include "toolkit/MessageBox.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <functional>

namespace
{
class FakeEngineError : public IBPP::Exception
{
public:
    explicit FakeEngineError(const std::string& text) : IBPP::Exception("", "") { mText = text; }
};

// Texts ending in each kind of character that a selection can start at.
const std::vector<std::pair<const char*, std::string>>& endings()
{
    static const std::vector<std::pair<const char*, std::string>> all = {
        {"a letter", "Table unknown PEOPLE"},
        {"a full stop", "Arithmetic overflow or division by zero has occurred.\n"
                        "arithmetic exception, numeric overflow, or string truncation.\n"
                        "Integer divide by zero.  The code attempted to divide an integer "
                        "value by an integer divisor of zero."},
        {"a parenthesis", "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_2\" on "
                          "table \"PEOPLE\"\nProblematic key value is (\"ID\" = 1)"},
        {"a question mark", "All 20 records imported.\nDo you wish to commit?"},
        {"an exclamation mark", "Stopped!"},
        {"a quote", "Column unknown \"SALARY\""},
        {"a no-break space", "Value refused\xc2\xa0"},
        {"U+0085", "Value refused\xc2\x85"},
        {"U+2029", "Value refused\xe2\x80\xa9"},
        {"a CJK character", "\xe5\x80\xa4\xe3\x81\x8c\xe9\x95\xb7\xe3\x81\x99\xe3\x81\x8e\xe3"
                            "\x82\x8b\xe5\x88\x97"},
        {"an emoji", "Import finished \xf0\x9f\x98\x80"},
    };
    return all;
}

// Each test on a display of its own, as large as the screens the program is used on.
bool ranInAChild()
{
    return ranInAChildOnOwnDisplay(1280, 1024);
}

// Shows the box and checks it through every gesture.
void expectSound(const std::string& what, const std::function<void()>& show,
                 const std::string& text)
{
    SCOPED_TRACE(what);
    testing_support::GLibMessages glib;
    const testing_support::ShownBox box =
        testing_support::playOnShownBox(show, testing_support::textGestures());
    EXPECT_TRUE(box.inFront);
    EXPECT_TRUE(glib.seen().empty()) << glib.text();
    EXPECT_EQ(text, box.copied);
    EXPECT_EQ(text, box.menuCopied);
}

struct BoxKind
{
    const char* name;
    // Shows the kind's box with text (UTF-8) over frame.
    std::function<void(const std::string& text, wxFrame* frame)> show;
};

class MessageBoxGestures : public ::testing::TestWithParam<BoxKind>
{
};
} // namespace

TEST_P(MessageBoxGestures, NoClickOrKeyOnTheTextHarmsAndTheTextIsCopied)
{
    if (ranInAChild())
        return;
    TopFrame top;
    for (const auto& ending : endings())
        expectSound(std::string("a text ending in ") + ending.first,
                    [&] { GetParam().show(ending.second, top.frame); }, ending.second);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, MessageBoxGestures,
    ::testing::Values(
        BoxKind{"EngineError",
                [](const std::string& text, wxFrame*) {
                    showEngineError(FakeEngineError(text), true);
                }},
        BoxKind{"ProgramsBoxFunction",
                [](const std::string& text, wxFrame* frame) {
                    showMessageBox(wxString::FromUTF8(text), "Import stopped",
                                   wxOK | wxICON_ERROR, frame);
                }},
        BoxKind{"MessageHandler",
                [](const std::string& text, wxFrame* frame) {
                    MessageBoxHandler().show(MessageHandler::Severity::warning, "Warning",
                                             wxString::FromUTF8(text), frame);
                }},
        BoxKind{"Question",
                [](const std::string& text, wxFrame* frame) {
                    showMessageBox(wxString::FromUTF8(text), "Confirm",
                                   wxYES_NO | wxCANCEL | wxICON_QUESTION, frame);
                }}),
    [](const ::testing::TestParamInfo<BoxKind>& info) { return std::string(info.param.name); });

// The About box, as the Help menu shows it: the toolkit's About dialog, whose
// description is a selectable label, ended the program on a double click on its final
// full stop and Shift+Left.
TEST(MessageBoxGestures, TheAboutBox)
{
    if (ranInAChild())
        return;
    auto* frame = new MainFrame();
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    expectSound("the About box",
                [&] {
                    wxCommandEvent about(wxEVT_MENU, ID_ABOUT);
                    about.SetEventObject(frame);
                    frame->ProcessWindowEvent(about);
                },
                "Quarnello 1.1.0\n\n"
                "Load data from XML, CSV and flat files into Firebird databases\n\n"
                "Menu, toolbar and tree icons: the Quarnello icon set.\n\n"
                "Copyright (C) 2026 the Quarnello developers\n\n"
                "https://quarnello.org");
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
}

// The run's questions and the engine's own errors, as the program words them.
TEST(MessageBoxGestures, TheRunsQuestionsAndRealEngineErrors)
{
    if (ranInAChild())
        return;
    TopFrame top;
    RunDialogs run;
    expectSound("the commit question", [&] { run.confirmCommit(top.frame, 20, 20); },
                "All 20 records imported.\nDo you wish to commit?");
    expectSound("the partial import question", [&] { run.confirmCommit(top.frame, 3, 20); },
                "3 of 20 records imported.\nDo you wish to commit?");
    expectSound("the partial read question",
                [&] { run.confirmPartialRead(top.frame, "The file ends within a record.", 7); },
                "The file ends within a record.\n\n7 records imported.\nDo you wish to commit?");

    testing_support::TempDatabase tdb;
    tdb.run({"create table people (id integer primary key, salary integer)",
             "insert into people values (1, 10)"});
    for (const char* statement :
         {"update people set salary = 1/0", "insert into people values (1, 20)"})
    {
        try
        {
            tdb.run({statement});
            ADD_FAILURE() << statement << " was not refused";
        }
        catch (const IBPP::Exception& e)
        {
            expectSound(statement, [&] { showEngineError(e); },
                        messageBoxText(engineErrorText(e)).utf8_string());
        }
    }
}
