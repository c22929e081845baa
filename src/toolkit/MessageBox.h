#pragma once

#include <wx/msgdlg.h>
#include <wx/string.h>

class wxWindow;

// Every message box of the program: the toolkit's box, shown with a text that ends in
// neither a line break nor a blank. GTK's label, which lets the user select the text,
// takes a double-click after the last word of such a text for a selection that reaches
// past the text's end, and moving that selection (Shift+Left) fails in Pango and can
// crash the program. Engine errors, the exceptions' texts and what the system says end
// in a line break as often as not; the program's own texts may too.
//
// The arguments and the result are wxMessageBox's.
int showMessageBox(const wxString& message, const wxString& caption = wxMessageBoxCaptionStr,
                   long style = wxOK | wxCENTRE, wxWindow* parent = nullptr);

// The text that a box shows for message: message without the line breaks and blanks at
// its end; those within it stay.
wxString messageBoxText(const wxString& message);
