// Keys typed into the message of a message box shown for real. The box that show()
// opens comes up on the display; its message label (GTK's label, which lets the user
// select the text) first has its whole text selected, as when the keyboard gives it the
// focus, then gets the keys through GTK's key bindings, as they come from the keyboard;
// then the box is closed with OK. Neither the pointer nor the focus of the display
// that other tests share is used.
//
//   GLibMessages glib;
//   const std::string shown = typeIntoShownMessageBox([&] { showEngineError(e); },
//                                                     {{keyLeft, shiftMask}});
//   EXPECT_TRUE(glib.seen().empty()) << glib.text();
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support
{
// A key as GDK names it: its key value and its modifier mask.
struct LabelKey
{
    unsigned keyval;
    unsigned modifiers;
};
constexpr unsigned keyLeft = 0xff51;   // GDK_KEY_Left
constexpr unsigned keyRight = 0xff53;  // GDK_KEY_Right
constexpr unsigned shiftMask = 1 << 0;    // GDK_SHIFT_MASK
constexpr unsigned controlMask = 1 << 2;  // GDK_CONTROL_MASK

// Runs show(), which must open one message box, and types keys into that box's message
// label. The label's text as the box showed it (UTF-8); empty when no message box came
// up or it had no label with text (a failure is added then).
std::string typeIntoShownMessageBox(const std::function<void()>& show,
                                    const std::vector<LabelKey>& keys);
} // namespace testing_support
