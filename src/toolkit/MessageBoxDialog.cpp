/*
 * Translates a wxMessageBox style into the icon, buttons and default button of a BoxDialog, and
 * keeps the message, caption and style to be read back. Each button ends the dialog with its own
 * id.
 */
#include "toolkit/MessageBoxDialog.h"

#include "toolkit/MessageBox.h"

#include <wx/defs.h>
#include <wx/stockitem.h>

namespace
{
wxArtID artOf(long style)
{
    // wxICON_NONE is checked first, so it wins over any other icon bit; when several icon bits are
    // set, the earlier check wins (error before warning, question and information).
    if (style & wxICON_NONE)
        return wxArtID();
    if (style & wxICON_ERROR)
        return wxART_ERROR;
    if (style & wxICON_WARNING)
        return wxART_WARNING;
    if (style & wxICON_QUESTION)
        return wxART_QUESTION;
    if (style & wxICON_INFORMATION)
        return wxART_INFORMATION;
    // With no icon bit set, a Yes/No style gets the question icon; anything else gets the
    // information icon.
    return (style & wxYES_NO) ? wxART_QUESTION : wxART_INFORMATION;
}

ButtonSet buttonsOf(long style)
{
    ButtonSet buttons;
    // Yes/No replaces OK in slot 1; Cancel, when asked for, always takes slot 3 after either of
    // them.
    if (style & wxYES_NO)
    {
        buttons.setButton1(wxID_YES, wxGetStockLabel(wxID_YES));
        buttons.setButton2(wxID_NO, wxGetStockLabel(wxID_NO));
    }
    else
        buttons.setButton1(wxID_OK, wxGetStockLabel(wxID_OK));
    if (style & wxCANCEL)
        buttons.setButton3(wxID_CANCEL, wxGetStockLabel(wxID_CANCEL));
    // wxNO_DEFAULT counts only with Yes/No, and wxCANCEL_DEFAULT only with a Cancel button; No
    // wins when both apply. With neither, the default id stays -1, the first button.
    if ((style & wxYES_NO) && (style & wxNO_DEFAULT))
        buttons.setDefaultId(wxID_NO);
    else if ((style & wxCANCEL) && (style & wxCANCEL_DEFAULT))
        buttons.setDefaultId(wxID_CANCEL);
    return buttons;
}
} // namespace

MessageBoxDialog::MessageBoxDialog(wxWindow* parent, const wxString& message,
                                   const wxString& caption, long style)
    : BoxDialog(parent, artOf(style), wxEmptyString, message, buttonsOf(style), wxEmptyString),
      message(messageBoxText(message)),
      caption(caption),
      style(style)
{
    SetTitle(caption);
}

MessageBoxDialog::~MessageBoxDialog() = default;

int MessageBoxDialog::resultOf(int id) const
{
    switch (id)
    {
        case wxID_OK:
        case wxID_CANCEL:
        case wxID_YES:
        case wxID_NO:
            // The four standard ids end the dialog with themselves; 0 makes OnButton end nothing.
            return id;
        default:
            return 0;
    }
}
