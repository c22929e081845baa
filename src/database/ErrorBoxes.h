#pragma once

#include <exception>

#include <wx/string.h>

class wxWindow;

namespace IBPP
{
class Exception;
}

// Message boxes for caught exceptions. None of them throws or returns a value.

// "Database error": an engine error met by the database layer itself. The text starts
// at "Engine Message" unless keepWholeText is set; the box belongs to the dialog or
// frame that is active.
void showEngineError(const IBPP::Exception& e, bool keepWholeText = false);
// The text that box shows.
wxString engineErrorText(const IBPP::Exception& e, bool keepWholeText = false);

// The window itself or the nearest of its parents that is a dialog or a frame; null
// when there is none (or no window). The engine error box belongs to the one that
// holds the active window.
wxWindow* dialogOrFrameHolding(wxWindow* window);

// "Unexpected Error" with the exception's text, over the dialog or frame that is active
// (the application's top window when none is), or over the given parent (none for the
// application's own last-resort box).
void showUnexpectedError(const std::exception& e);
void showUnexpectedError(const std::exception& e, wxWindow* parent);

// "Database Error": a database operation of the user interface failed; the whole text.
// Over the dialog or frame that is active, as the engine error box, or over the given
// parent.
void showDatabaseOperationError(const IBPP::Exception& e);
void showDatabaseOperationError(const IBPP::Exception& e, wxWindow* parent);
