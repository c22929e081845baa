/*
 * Answers a real modal box as its user would. AnswerRun hooks the first modal dialog through
 * FirstModalRun and, every 50 ms, asks the X server for this process's top-level windows until one
 * with the dialog's title is shown. It then hands the display, that window's id and the dialog to
 * the answer. answerShownBox keeps the hook registered only while show() runs, and reports whether
 * a box came, its title and whether the answer rather than the watchdog ended it. typing and
 * clickingButton build the answers; answersToAStoppingQuestion lists six of them.
 */
#include "AnsweredBox.h"

#include "FirstModalRun.h"
#include "TopLevelWindows.h"

#include <wx/button.h>
#include <wx/dialog.h>

#include <X11/Xlib.h>

#include <unistd.h>

namespace
{
// Depth-first over all descendants, so a button inside a sizer panel is found too; returns the
// first match in child order, or null when no button has that label.
wxButton* buttonLabelled(wxWindow* window, const wxString& label)
{
    for (wxWindow* child : window->GetChildren())
    {
        auto* button = dynamic_cast<wxButton*>(child);
        if (button && button->GetLabelText() == label)
            return button;
        if (wxButton* inner = buttonLabelled(child, label))
            return inner;
    }
    return nullptr;
}

class AnswerRun : public testing_support::FirstModalRun
{
public:
    // The run keeps an X connection of its own for its lifetime; display is null when XOpenDisplay
    // cannot reach a server, and lookAt then fails the test.
    explicit AnswerRun(const testing_support::BoxAnswer& answer)
        : answer(answer), display(XOpenDisplay(nullptr))
    {
    }
    ~AnswerRun() override
    {
        if (display)
            XCloseDisplay(display);
    }

    // answered is set just before the answer runs and cancelled only by the watchdog, so a box the
    // answer left open until overdue counts as not ended by it.
    bool endedByTheAnswer() const { return answered && !cancelled; }

private:
    // The dialog being in the modal loop is not enough, because keys and clicks only reach a
    // window the X server shows; until a window with the same title is on screen, this looks
    // again.
    void lookAt(wxDialog& box) override
    {
        if (!display)
        {
            ADD_FAILURE() << "no X display";
            box.EndModal(wxID_CANCEL);
            return;
        }
        for (const testing_support::TopLevelWindow& shown :
             testing_support::topLevelWindowsOf(display, getpid()))
            if (shown.title == title() && box.IsShownOnScreen())
            {
                answered = true;
                answer(display, shown.id, box);
                return;
            }
        lookAgain(50);
    }
    // Runs 30 s after the box came up; the message tells a box that ignored its answer from one
    // the X server never showed.
    void overdue(wxDialog& box) override
    {
        ADD_FAILURE() << (answered ? "the box was still open after its answer"
                                   : "the X server never showed the box");
        cancelled = true;
        box.EndModal(wxID_CANCEL);
    }

    testing_support::BoxAnswer answer;
    Display* display;
    bool answered = false;
    bool cancelled = false;
};
} // namespace

namespace testing_support
{
BoxAnswer typing(const std::string& keys)
{
    return [keys](Display* display, unsigned long window, wxDialog&) {
        EXPECT_EQ("", keyTypingProblem(display, keys));
        EXPECT_TRUE(typeKeys(display, window, keys)) << keys;
    };
}

BoxAnswer clickingButton(const wxString& label)
{
    return [label](Display* display, unsigned long, wxDialog& box) {
        // The click goes through the X server at the button's centre in screen coordinates; with
        // no such button nothing is clicked, and the box stays open until the watchdog cancels it.
        wxButton* button = buttonLabelled(&box, label);
        if (!button)
        {
            ADD_FAILURE() << "the box has no button \"" << label.utf8_string() << "\"";
            return;
        }
        const wxRect rect = button->GetScreenRect();
        clickOnScreen(display, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    };
}

// Four answers stop the action and two go on, in that order.
std::vector<QuestionAnswer> answersToAStoppingQuestion(const wxString& goOnLabel,
                                                       const std::string& goOnKeys,
                                                       const wxString& stopLabel)
{
    return {
        {"Return", typing("Return"), false},
        {"Space", typing("space"), false},
        {"Esc", typing("Escape"), false},
        {"a click on " + stopLabel.utf8_string(), clickingButton(stopLabel), false},
        {goOnKeys, typing(goOnKeys), true},
        {"a click on " + goOnLabel.utf8_string(), clickingButton(goOnLabel), true},
    };
}

AnsweredBox answerShownBox(const std::function<void()>& show, const BoxAnswer& answer)
{
    AnswerRun run(answer);
    // Registered before show(), because show() only returns once the modal loop has ended;
    // unregistered at once, so that later dialogs go to the other hooks.
    run.Register();
    show();
    run.Unregister();
    if (!run.came())
        ADD_FAILURE() << "no box came up";
    return {run.came(), run.title(), run.endedByTheAnswer()};
}
} // namespace testing_support
