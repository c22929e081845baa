#pragma once

class wxWindow;

// The window a box opens over, so that it comes up in front of the window in front of
// the user. A box over a window that a modal dialog or an application-modal progress
// window has disabled is not painted and can open behind that window, hiding its text;
// so it goes over the window the user can work in instead: the active one when it is
// enabled, else the latest shown and enabled top-level window of the program, which
// is the one a modal loop left enabled. No X focus is needed to decide: a window of
// another program holding it changes nothing.
//
// wanted: the window the box belongs to, kept when it is shown and enabled (null: none).
// Null when the program shows no window that could take the box.
wxWindow* windowInFront(wxWindow* wanted);
