// Mouse and keyboard gestures played on the text of a box shown for real. The box that
// show() opens, whichever kind of dialog it is, comes up on the display; its message
// (the label with the longest text) then gets clicks at the place of its first or last
// character and keys, as GTK hands them to the dialog from the mouse and the keyboard;
// then the box is closed. The events are given to GTK directly, so neither the pointer
// nor the focus of the display that other tests share is used.
//
//   GLibMessages glib;
//   const ShownBox box = playOnShownBox([&] { showEngineError(e); }, textGestures());
//   EXPECT_TRUE(glib.seen().empty()) << glib.text();
//   EXPECT_EQ(expected, box.copied);
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support
{
// One click of the left button (of 1 to 3 presses) at the first or last character of
// the message, or one key (a GDK key value and modifier mask).
struct BoxInput
{
    enum Kind { click, key } kind;
    int presses = 1;
    bool lastCharacter = true;  // else the first
    unsigned keyval = 0;
    unsigned modifiers = 0;
};

struct BoxGesture
{
    std::string name;
    std::vector<BoxInput> inputs;
};

// Double and triple clicks on the first and last character of the text, each followed
// by moves of the selection by Shift+Left/Right, Ctrl+Shift+Left/Right, Shift+Home/End;
// Ctrl+A followed by the same.
const std::vector<BoxGesture>& textGestures();

struct ShownBox
{
    bool came = false;     // a box came up
    bool inFront = false;  // above the other windows of the process when it came
    std::string title;     // UTF-8
    std::string shown;     // the message label's text
    std::string copied;    // the clipboard's text after a Ctrl+C that ended the gestures
    std::string menuCopied;  // the same after a right click on the text and Copy
};

// Runs show(), which must open one modal dialog, notes whether the X server shows it
// above the process's other windows, plays the gestures on it in order,
// then Ctrl+C, then a right click on the text whose context menu's Copy is chosen
// (when the box offers one), and closes the box (as its Cancel would).
ShownBox playOnShownBox(const std::function<void()>& show,
                        const std::vector<BoxGesture>& gestures);
} // namespace testing_support
