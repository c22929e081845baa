#pragma once

#include "model/CharsetNames.h"

#include <memory>

#include <wx/string.h>

class wxMBConv;

// The connection character set: its Firebird name and the converter for the values of
// character columns. One exists, held by the database connection.
class ConnectionCharset
{
public:
    ConnectionCharset();
    ~ConnectionCharset();
    ConnectionCharset(const ConnectionCharset&) = delete;
    ConnectionCharset& operator=(const ConnectionCharset&) = delete;

    // The converter for this character set, or the default one when the name maps to
    // no encoding the toolkit knows; never null.
    const wxMBConv& getConverter() const;
    const wxString& getName() const { return name; }
    bool hasOwnConverter() const { return converter != nullptr; }
    // UTF8 (or UNICODE_FSS): values are encoded by the program's own strict encoder.
    bool isUtf8() const { return utf8; }

private:
    friend void setConnectionCharset(ConnectionCharset& charset, const wxString& name);
    wxString name;
    std::unique_ptr<wxMBConv> converter;
    bool utf8 = false;
};

// Switches the converter; the same name (case-sensitive) keeps the current one.
void setConnectionCharset(ConnectionCharset& charset, const wxString& name);
