#pragma once

#include "toolkit/BaseDialog.h"
#include "toolkit/ButtonSet.h"

#include <wx/artprov.h>

class ScrolledText;
class wxCheckBox;

// What every message box of the program shares: an icon, a bold heading (none when
// empty) and a message, both wrapped to a balanced width, an optional check box and
// the buttons of a ButtonSet, its default button with the focus. The box stays within the screen's work area with its
// buttons in sight: a text too tall for it scrolls, a word too wide for it is broken.
// The texts are labels the user cannot select: GTK's selectable label, which the
// toolkit's own message box uses, fails in Pango and can crash the program when a
// selection that starts at a punctuation mark ending the text is moved by a key.
// Instead Ctrl+C, Ctrl+Insert or the context menu's Copy put the whole text on the
// clipboard, as desktop message boxes commonly do. Closing the box from the title bar or
// with Esc means its Cancel button, or wxID_CANCEL without one.
class BoxDialog : public BaseDialog
{
public:
    BoxDialog(wxWindow* parent, const wxArtID& art, const wxString& heading,
              const wxString& message, const ButtonSet& buttons,
              const wxString& checkBoxLabel);
    ~BoxDialog() override;

    // The check box's state; false without a check box.
    bool isChecked() const;

    // The heading and the message, a blank line between them, as given (not wrapped).
    wxString getText() const;
    // Puts getText() on the clipboard.
    void copyText();

    // Ends the dialog with the result of the clicked button's id (resultOf); another id
    // ends nothing.
    void OnButton(wxCommandEvent& event);

protected:
    // Adds a paragraph to getText(), for what the box shows besides its heading and
    // message (a link, say), so that a copy holds it too.
    void addCopiedParagraph(const wxString& paragraph) { text += "\n\n" + paragraph; }

private:
    // What the dialog ends with for a click on the button of id (wxID_OK, wxID_CANCEL,
    // wxID_YES or wxID_NO); 0 for another id.
    virtual int resultOf(int id) const = 0;

    // Makes the button of id the default one and gives it the focus.
    void setDefaultButton(int id);

    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // Ends as the Cancel button would, or with wxID_CANCEL when there is none.
    void cancel();
    void endWith(int result);

    wxString text;
    ScrolledText* texts;
    wxCheckBox* checkBox;
    bool hasCancelButton;
};
