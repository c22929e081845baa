/*
 * Replaces each zero character with U+2400, keeping the length.
 */
#include "toolkit/VisibleText.h"

wxString visibleText(wxString text)
{
    text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0x2400)));
    return text;
}
