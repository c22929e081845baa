#pragma once

#include <wx/msgdlg.h>
#include <wx/string.h>

class wxWindow;

// Every message box of the program: the program's own box (MessageBoxDialog), which
// no click or key on its text can crash, shown modally over parent, or over the window
// in front when parent is null or cannot take input (windowInFront). The text is
// shown without the line breaks and blanks at its end: engine errors, the exceptions'
// texts and what the system says end in a line break as often as not.
//
// The arguments and the result are wxMessageBox's: wxOK, wxYES, wxNO or wxCANCEL (Esc
// or the title bar's close box give wxCANCEL).
int showMessageBox(const wxString& message, const wxString& caption = wxMessageBoxCaptionStr,
                   long style = wxOK | wxCENTRE, wxWindow* parent = nullptr);

// The text that a box shows for message: message without the line breaks and blanks at
// its end; those within it stay.
wxString messageBoxText(const wxString& message);
