#pragma once

class wxWindow;

// The window a box opens over, so that it comes up in front of the window in front of
// the user. A box over a window that a modal dialog or an application-modal progress
// window has disabled is not painted and can open behind that window, hiding its text;
// so it goes over the dialog the user can work in instead: the latest shown and enabled
// dialog of the program, which is the one a modal loop left enabled. No X focus is
// needed to decide: a window of another program holding it changes nothing.
//
// wanted: the window the box belongs to, kept when it is shown and enabled, and when no
// dialog takes input either; when null, the active window then (null when none is).
wxWindow* windowInFront(wxWindow* wanted);
