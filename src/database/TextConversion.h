#pragma once

#include <string>

#include <wx/string.h>

class wxMBConv;

// Conversions on the database boundary: the program works with wide strings, the
// client library with narrow text. A null converter means the toolkit's default one.

// For display and for texts of our own (SQL, names, messages): text the converter
// cannot represent becomes an empty string.
std::string toStdString(const wxString& text, const wxMBConv* converter = nullptr);

// For values that are written to the database: reports whether the whole text could be
// converted, so that a value is never silently stored as '' or cut short; a text that
// holds a zero character is refused, since the converted text would end there.
bool convertToStdString(const wxString& text, const wxMBConv* converter, std::string& out);

// Narrow text up to its first zero byte to a wide string; rejected text gives "".
wxString toWxString(const std::string& text, const wxMBConv* converter = nullptr);
wxString toWxString(const char* text, size_t length, const wxMBConv* converter = nullptr);

// Identifier quoting for SQL text, on while the project's "quote_names" is on, and
// always for a word the engine reserves (ORDER, DATE, VALUE...), which it refuses bare.
// Inner double quotes are doubled, so no name can change the statement around it.
wxString quoteName(const wxString& identifier);
void setQuoteNames(bool on);
bool getQuoteNames();
