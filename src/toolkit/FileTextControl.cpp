/*
 * Gives the text control a file drop target at construction; the target writes a single dropped
 * name into the control, and only while it is editable.
 */
#include "toolkit/FileTextControl.h"

FileTextControl::FileTextControl(wxWindow* parent, const wxString& value, long style,
                                 const wxString& name)
    : wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, style,
                 wxDefaultValidator, name)
{
    // The control takes ownership of the target, which keeps a plain pointer back to it.
    SetDropTarget(new DnDFilename(this));
}

FileTextControl::~FileTextControl() = default;

DnDFilename::DnDFilename(FileTextControl* textControl)
    : textControl(textControl)
{
}

bool DnDFilename::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    if (filenames.size() == 1 && textControl->IsEditable())
        textControl->SetValue(filenames[0]);
    return true;
}
