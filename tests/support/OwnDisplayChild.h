// Runs the current test again in a child process on an X server of its own, of a given
// size: a crash ends only the child, the clipboard (the display's) holds only what the
// child put there, and the screen's size is the test's to choose.
//
//   TEST(Boxes, FitASmallScreen)
//   {
//       if (ranInAChildOnOwnDisplay(1024, 768))
//           return;  // the test process: the child's outcome is already judged
//       ...          // the child: the display is DISPLAY
//   }
#pragma once

// In the test process: runs the test in the child, fails when the child fails or does
// not end well (it is killed after 80 s), and returns true. In that child: returns false.
bool ranInAChildOnOwnDisplay(int width, int height);
