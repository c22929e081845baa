// A modal box shown for real and answered as its user answers it: once the X server
// shows the box, keys are typed into it, or one of its buttons is clicked, through the
// server's test extension (TopLevelWindows.h). On a display that other tests share,
// their keys and focus changes can reach the box: run such a test on a display of its
// own (ranInAChildOnOwnDisplay).
//
//   bool deleted = true;
//   const AnsweredBox box = answerShownBox([&] { deleted = ask(); }, typing("Return"));
//   EXPECT_TRUE(box.endedByTheAnswer);
//   EXPECT_FALSE(deleted);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

struct _XDisplay;
class wxDialog;

namespace testing_support
{
// Answers the box, which the X server shows as window.
using BoxAnswer = std::function<void(_XDisplay* display, unsigned long window, wxDialog& box)>;

// Gives the box the input focus and types keys into it (as typeKeys takes them:
// "Return", "space", "alt+d").
BoxAnswer typing(const std::string& keys);
// Clicks the box's button whose label, without its mnemonic, is label.
BoxAnswer clickingButton(const wxString& label);

// One way to answer a question that is there to stop a destructive action, and whether
// it goes on with the action.
struct QuestionAnswer
{
    std::string what;
    BoxAnswer answer;
    bool goesOn;
};
// Every way to answer such a question: Return and Space (which press the default
// button), Esc and a click on stopLabel's button stop; the keys goOnKeys (the mnemonic
// of goOnLabel's button, "alt+d") and a click on that button go on.
std::vector<QuestionAnswer> answersToAStoppingQuestion(const wxString& goOnLabel,
                                                       const std::string& goOnKeys,
                                                       const wxString& stopLabel);

struct AnsweredBox
{
    bool came = false;              // a modal dialog came up
    std::string title;              // UTF-8
    bool endedByTheAnswer = false;  // and the answer ended it (no watchdog)
};

// Runs show(), which must open one modal dialog, and answers that dialog once the X
// server shows it. A dialog the answer leaves open fails the test and is cancelled.
AnsweredBox answerShownBox(const std::function<void()>& show, const BoxAnswer& answer);
} // namespace testing_support
