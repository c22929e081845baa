#pragma once

#include "toolkit/BoxDialog.h"

// The box that showMessageBox shows: a caption for its title, a message, and the
// buttons, default button and icon that a wxMessageBox style asks for, ending as the
// toolkit's message dialog does (wxID_OK, wxID_YES, wxID_NO or wxID_CANCEL). Unlike
// the toolkit's, its text cannot be selected, and is copied whole (see BoxDialog).
class MessageBoxDialog : public BoxDialog
{
public:
    // style: wxOK, wxYES_NO, either with wxCANCEL; wxNO_DEFAULT or wxCANCEL_DEFAULT;
    // one of the wxICON_ styles (none: the question icon for Yes/No, else the
    // information icon; wxICON_NONE: no icon).
    MessageBoxDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                     long style);
    ~MessageBoxDialog() override;

    // The message as the box shows it (messageBoxText).
    const wxString& getMessage() const { return message; }
    const wxString& getCaption() const { return caption; }
    long getStyle() const { return style; }

private:
    int resultOf(int id) const override;

    wxString message;
    wxString caption;
    long style;
};
