#pragma once

#include <wx/dnd.h>
#include <wx/textctrl.h>

// A one-line text control for a file path that also takes a file dropped on it
// from the desktop or a file manager.
class FileTextControl : public wxTextCtrl
{
public:
    FileTextControl(wxWindow* parent, const wxString& value, long style,
                    const wxString& name);
    ~FileTextControl() override;
};

// Drop target of a FileTextControl: one dropped name replaces the control's text.
// Owned by the control once set on it.
class DnDFilename : public wxFileDropTarget
{
public:
    explicit DnDFilename(FileTextControl* textControl);

    // Always reports the drop as accepted, even when it was ignored (more than one
    // name, or a read-only control), so the file manager does not show a failure.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    FileTextControl* textControl; // not owned
};
