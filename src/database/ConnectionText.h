#pragma once

#include <string>

#include <wx/string.h>

class wxMBConv;

// Values of character columns as the database holds them: bytes in the connection
// character set. Used wherever texts of the input are bound as, compared with, or
// stored as such values, so that an import and a comparison read a text alike.

// The connection character set's converter.
const wxMBConv& connectionConverter();

// The text in the connection character set; false when the character set cannot hold
// it, and for a text that holds a zero character: the conversions and the client
// library would end the value there, so that A<zero>B would be stored, or looked up, as A.
bool toConnectionText(const wxString& text, std::string& bytes);
// The same for the characters [begin, end).
bool toConnectionText(const wxChar* begin, const wxChar* end, std::string& bytes);

// Bytes of the connection character set for display; bytes it does not accept are shown
// one character per byte rather than hidden.
wxString fromConnectionText(const std::string& bytes);
