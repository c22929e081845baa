#pragma once

#include <wx/scrolwin.h>

class wxFont;
class wxStaticText;

// Texts that the user reads but cannot select, one label below the other (plain labels:
// never GTK's selectable label, see BoxDialog), in a window that scrolls them up and down
// once they are taller than the room a dialog gives them: by the mouse wheel, the
// scrollbar beside them, and the dialog's Page Up and Page Down (scrollPages).
class ScrolledText : public wxScrolledWindow
{
public:
    explicit ScrolledText(wxWindow* parent);
    ~ScrolledText() override;

    // Adds a label showing text as it is (an ampersand is no mnemonic) in font, gap
    // pixels below the labels before it.
    wxStaticText* addLabel(const wxString& text, const wxFont& font, int gap = 0);
    // The size of all the texts.
    wxSize getTextSize() const;
    // Shows at most height pixels of the texts (all of them when they are lower), with a
    // scrollbar beside them when they are taller.
    void limitHeight(int height);
    // Whether part of the texts is out of sight.
    bool scrolls() const { return scrolling; }
    // Scrolls by pages, up when pages is negative.
    void scrollPages(int pages);

    // Never a stop of Tab, nor where the focus goes: the dialog's buttons keep it, and
    // with it Enter and Esc.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    bool scrolling = false;
};
