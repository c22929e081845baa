// The text on the clipboard, read and set as a pasting program would.
#pragma once

#include <wx/clipbrd.h>

#include <string>

namespace testing_support
{
// The clipboard's text (UTF-8), or a note that it holds none.
inline std::string clipboardText()
{
    wxClipboardLocker open;
    wxTextDataObject data;
    if (!open || !wxTheClipboard->GetData(data))
        return "(no text on the clipboard)";
    return data.GetText().utf8_string();
}

inline void setClipboardText(const wxString& text)
{
    wxClipboardLocker open;
    if (!!open)
        wxTheClipboard->SetData(new wxTextDataObject(text));
}
} // namespace testing_support
