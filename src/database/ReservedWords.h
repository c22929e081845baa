#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

// The words Firebird 3 keeps for its own syntax: written bare as a table or column
// name, any of them makes the whole statement fail, so such a name is always quoted.

// Whether the name, in any letter case, is one of those words.
bool isReservedWord(const wxString& name);
// Every word, upper case, in the order of their bytes.
std::vector<std::string> reservedWordList();
