// The error boxes: captions, icons, the cut at "Engine Message", their parents, and
// texts that end neither in a line break nor in a blank.
#include "GLibMessages.h"
#include "MessageBoxCapture.h"
#include "ShownBoxGestures.h"
#include "TopLevelWindows.h"

#include "app/MessageBoxHandler.h"

#include "database/ErrorBoxes.h"
#include "database/FRError.h"
#include "ibpp.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{
// An engine-style error whose text holds the marker twice.
class FakeEngineError : public IBPP::Exception
{
public:
    explicit FakeEngineError(const std::string& text) : IBPP::Exception("", "") { mText = text; }
};

struct TopFrame
{
    TopFrame()
    {
        // Message boxes ignore a hidden parent.
        frame = new wxFrame(nullptr, wxID_ANY, "top");
        frame->Show();
        wxTheApp->SetTopWindow(frame);
    }
    ~TopFrame()
    {
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
    }
    wxFrame* frame;
};
} // namespace

TEST(ErrorBoxes, EngineErrorIsCutAtTheFirstEngineMessage)
{
    TopFrame top;
    FakeEngineError e("*** IBPP::SQLException ***\nContext: Statement::Execute\n"
                      "Engine Message :\nviolation\nEngine Message again");
    ShownMessageBox box;
    wxTEST_DIALOG(showEngineError(e, false), CaptureMessageBox(box));
    EXPECT_EQ("Database error", box.caption);
    EXPECT_EQ("Engine Message :\nviolation\nEngine Message again", box.message);
    EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
    EXPECT_TRUE(box.style & wxOK);
    EXPECT_EQ(top.frame, box.parent);

    wxTEST_DIALOG(showEngineError(e, true), CaptureMessageBox(box));
    EXPECT_EQ(wxString(e.what()), box.message);
}

TEST(ErrorBoxes, LogicErrorIsShownWhole)
{
    TopFrame top;
    IBPP::LogicException e("Database::Connect", "Can't find or load the client library.");
    ShownMessageBox box;
    wxTEST_DIALOG(showEngineError(e), CaptureMessageBox(box));
    EXPECT_EQ("Database error", box.caption);
    EXPECT_EQ(wxString(e.what()).Trim(), box.message) << "without the line break at its end";
    EXPECT_TRUE(box.message.Contains("Can't find or load the client library."));
}

TEST(ErrorBoxes, OperationErrorShowsTheWholeTextUnderAFixedLine)
{
    TopFrame top;
    FakeEngineError e("Context: Statement::Prepare\nEngine Message :\nToken unknown");
    ShownMessageBox box;
    wxTEST_DIALOG(showDatabaseOperationError(e), CaptureMessageBox(box));
    EXPECT_EQ("Database Error", box.caption);
    EXPECT_EQ("Unexpected error while performing database operation:\n\n"
              "Context: Statement::Prepare\nEngine Message :\nToken unknown",
              box.message);
    EXPECT_TRUE(box.style & wxICON_ERROR);
    EXPECT_EQ(top.frame, box.parent);
}

TEST(ErrorBoxes, UnexpectedErrorShowsTheExceptionText)
{
    TopFrame top;
    ShownMessageBox box;
    wxTEST_DIALOG(showUnexpectedError(FRError("Setting not found: case")), CaptureMessageBox(box));
    EXPECT_EQ("Unexpected Error", box.caption);
    EXPECT_EQ("Setting not found: case", box.message);
    EXPECT_TRUE(box.style & wxICON_ERROR);
    EXPECT_EQ(top.frame, box.parent);
}

TEST(ErrorBoxes, EngineErrorBelongsToTheDialogThatHoldsTheFocus)
{
    TopFrame top;
    FakeEngineError e("Engine Message :\nx");
    // The wizard's connection test runs inside a modal dialog: the box must come up
    // over that dialog, found through the focused child control.
    wxDialog* dlg = new wxDialog(top.frame, wxID_ANY, "wizard");
    wxTextCtrl* text = new wxTextCtrl(dlg, wxID_ANY);
    dlg->Show();
    text->SetFocus();
    ASSERT_TRUE(testing_support::focusOwnWindow(dlg)) << "the dialog did not get the focus";
    ShownMessageBox box;
    wxTEST_DIALOG(showEngineError(e), CaptureMessageBox(box));
    EXPECT_EQ(dlg, box.parent);
    dlg->Destroy();
}

TEST(ErrorBoxes, TheBoxParentIsTheDialogOrFrameThatHoldsAWindow)
{
    // Walked from controls that are neither dialogs nor frames: each window's class is
    // tested before it is cast (a sanitizer reports a cast to a class it is not of).
    TopFrame top;
    wxPanel* framePanel = new wxPanel(top.frame);
    wxPanel* nested = new wxPanel(framePanel);
    wxTextCtrl* frameText = new wxTextCtrl(nested, wxID_ANY);
    wxDialog* dlg = new wxDialog(top.frame, wxID_ANY, "wizard");
    wxTextCtrl* dialogText = new wxTextCtrl(dlg, wxID_ANY);
    wxPopupWindow* popup = new wxPopupWindow(top.frame);
    wxButton* popupButton = new wxButton(popup, wxID_ANY, "x");

    const struct
    {
        wxWindow* start;
        wxWindow* expected;
        const char* what;
    } cases[] = {
        {frameText, top.frame, "a text in nested panels of a frame"},
        {framePanel, top.frame, "a panel of a frame"},
        {top.frame, top.frame, "the frame itself"},
        {dialogText, dlg, "a text in a dialog"},
        {dlg, dlg, "the dialog itself"},
        {popupButton, top.frame, "a pop-up's button: the pop-up is neither"},
        {nullptr, nullptr, "no window"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, dialogOrFrameHolding(c.start)) << c.what;
    dlg->Destroy();
}

TEST(ErrorBoxes, EveryBoxBelongsToTheDialogThatTheUserWorksIn)
{
    // A modal dialog disables the top window: a box over that window is not painted,
    // and the dialog can end up below it once the box is closed. Which window has the
    // X focus does not decide it: the display is shared with other tests' windows,
    // which take the focus at any time.
    TopFrame top;
    wxDialog* dlg = new wxDialog(top.frame, wxID_ANY, "comparer");
    new wxTextCtrl(dlg, wxID_ANY);
    dlg->Show();
    top.frame->Disable();
    FakeEngineError engine("Engine Message :\nrefused by a trigger");
    const struct
    {
        const char* caption;
        std::function<void()> show;
    } cases[] = {
        {"Database error", [&] { showEngineError(engine); }},
        {"Database Error", [&] { showDatabaseOperationError(engine); }},
        {"Unexpected Error", [&] { showUnexpectedError(FRError("lost")); }},
    };
    for (const auto& c : cases)
    {
        ShownMessageBox box;
        wxTEST_DIALOG(c.show(), CaptureMessageBox(box));
        EXPECT_EQ(c.caption, box.caption);
        EXPECT_EQ(dlg, box.parent) << c.caption;
    }
    top.frame->Enable();
    dlg->Destroy();
}

// Engine errors end in a line break, and so may an exception's or the system's text: no
// box shows one at the end, nor blanks; the line breaks within stay.
TEST(ErrorBoxes, NoBoxTextEndsInALineBreakOrBlank)
{
    TopFrame top;
    const struct
    {
        const char* text;  // from "Engine Message" on, as the engine error box cuts it
        const char* shown;
    } texts[] = {
        {"Engine Message :\nTable unknown\nPEOPLE\n", "Engine Message :\nTable unknown\nPEOPLE"},
        {"Engine Message :\nTable unknown\n\n\n", "Engine Message :\nTable unknown"},
        {"Engine Message :\nTable unknown\r\n", "Engine Message :\nTable unknown"},
        {"Engine Message :\nTable unknown  \t\n \n", "Engine Message :\nTable unknown"},
        {"Engine Message :\n\nTable unknown\n\nPEOPLE\n", "Engine Message :\n\nTable unknown\n\nPEOPLE"},
        {"Engine Message :\nTable unknown", "Engine Message :\nTable unknown"},
    };
    MessageBoxHandler boxes;
    for (const auto& t : texts)
    {
        const std::string whole = std::string("*** IBPP::SQLException ***\nContext: x\n") + t.text;
        FakeEngineError engine(whole);
        const wxString wholeShown =
            wxString("*** IBPP::SQLException ***\nContext: x\n") + wxString(t.shown);
        const struct
        {
            const char* box;
            std::function<void()> show;
            wxString expected;
        } cases[] = {
            {"engine error", [&] { showEngineError(engine); }, t.shown},
            {"engine error through the message handler", [&] { boxes.engineError(engine); }, t.shown},
            {"database operation error", [&] { showDatabaseOperationError(engine); },
             "Unexpected error while performing database operation:\n\n" + wholeShown},
            {"unexpected error", [&] { showUnexpectedError(FRError(whole)); }, wholeShown},
            {"the message handler's box",
             [&] { boxes.show(MessageHandler::Severity::warning, "Warning", whole, top.frame); },
             wholeShown},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.box) + " over " + t.text);
            ShownMessageBox box;
            wxTEST_DIALOG(c.show(), CaptureMessageBox(box));
            EXPECT_EQ(c.expected, box.message);
        }
    }
}

// The error boxes show their texts without the line breaks at their end, and no click
// or key on those texts harms the program.
TEST(ErrorBoxes, KeysTypedIntoAShownBoxStayWithinItsText)
{
    TopFrame top;
    FakeEngineError engine("*** IBPP::SQLException ***\nContext: Statement::Prepare\n"
                           "Engine Message :\nTable unknown\nPEOPLE\n");
    MessageBoxHandler boxes;
    const struct
    {
        const char* box;
        std::function<void()> show;
        const char* shown;
    } cases[] = {
        {"engine error", [&] { showEngineError(engine); }, "Engine Message :\nTable unknown\nPEOPLE"},
        {"unexpected error", [&] { showUnexpectedError(FRError("Setting not found: case\n")); },
         "Setting not found: case"},
        {"the message handler's box",
         [&] {
             boxes.show(MessageHandler::Severity::warning, "Input structure changed",
                        "The following nodes have not been found in input:\r\n\r\nAGE\r\n",
                        top.frame);
         },
         "The following nodes have not been found in input:\n\nAGE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.box);
        testing_support::GLibMessages glib;
        const testing_support::ShownBox shown =
            testing_support::playOnShownBox(c.show, testing_support::textGestures());
        EXPECT_EQ(c.shown, shown.shown);
        EXPECT_TRUE(glib.seen().empty()) << glib.text();
    }
}
