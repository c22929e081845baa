#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>

class wxSizer;

// Base of the program's own dialogs: one panel carries every control, the content and
// the button row sit inside the style guide's dialog margins, and the dialog centres on
// its parent whenever it is shown unless the configuration says "centerDialogOnParent"
// is not "1".
class BaseDialog : public wxDialog
{
public:
    BaseDialog(wxWindow* parent, int id, const wxString& title,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE);
    ~BaseDialog() override;

    // Centres first when showing; modal dialogs are shown through here too.
    bool Show(bool show = true) override;

    // The parent of every control of the dialog.
    wxPanel* getControlsPanel() const { return controlsPanel; }

    // Lays out the content (may be null) above the buttons inside the dialog margins
    // and fits the dialog; extra height goes to the content when stretchControls is
    // true, else to the gap above the buttons. The panel takes over both sizers.
    void layoutDialog(wxSizer* controls, wxSizer* buttons, bool stretchControls);
    // Adds window (a child of the controls panel), indented from the left margin, below
    // the content that layoutDialog laid out and above the buttons, and fits the dialog
    // again.
    void addAboveButtons(wxWindow* window, int indent);

    // Centres the dialog on its parent unless the configuration turns that off.
    void centreIfConfigured();

    // Hooks for dialogs that keep their own settings. The defaults read and write
    // nothing and name no storage; storesPosition and storesSize tell what a dialog
    // that names a storage would keep of its rectangle.
    virtual void readSettings();
    virtual void writeSettings();
    virtual wxString getStorageKey() const;
    virtual wxString getStorageName() const;
    virtual wxRect getDefaultRect() const;
    virtual bool storesPosition() const;
    virtual bool storesSize() const;

private:
    // Fits the dialog to its panel's sizer, which becomes its minimum size.
    void fitToPanel();

    wxPanel* controlsPanel;
    // The column of layoutDialog: content, buttons and the margins between them.
    wxSizer* column = nullptr;
};
