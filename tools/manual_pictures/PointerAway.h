#pragma once

// Puts the X pointer into the screen's bottom right corner; false without a display.
bool movePointerAway();
