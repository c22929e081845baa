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

// Texts that say what went wrong, from the engine, the system (strerror) or a file, read
// up to the first zero byte as the UTF-8 they are meant to be, but not always are: the
// engine quotes an unknown token by its first byte, cutting a character in two. Each
// piece that is not UTF-8 (a cut or overlong sequence, a lone continuation byte, a
// surrogate) becomes U+FFFD and the rest of the text is kept, where a strict conversion
// would give nothing at all. Never for values of the database, which a wrong byte must
// keep out.
wxString diagnosticText(const char* text, size_t length);
wxString diagnosticText(const char* text);
wxString diagnosticText(const std::string& text);
// Such a text as UTF-8, for the error output and for exceptions: a character that UTF-8
// cannot carry (a lone surrogate) becomes U+FFFD.
std::string diagnosticBytes(const wxString& text);
// The system's text for an errno value.
wxString systemErrorText(int error);

// Identifier quoting for SQL text, on while the project's "quote_names" is on, and
// always for a word the engine reserves (ORDER, DATE, VALUE...), which it refuses bare.
// Inner double quotes are doubled, so no name can change the statement around it.
wxString quoteName(const wxString& identifier);
void setQuoteNames(bool on);
bool getQuoteNames();
