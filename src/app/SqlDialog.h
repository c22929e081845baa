#pragma once

#include <wx/dialog.h>

class wxButton;
class wxPanel;
class wxStaticText;
class wxStyledTextCtrl;

// Shows an SQL statement in a syntax-coloured editor before it runs: the user may edit
// it, strip its double quotes, and execute it in a transaction of its own. The modal
// result is OK only when the statement ran and was committed.
class SqlDialog : public wxDialog
{
public:
    SqlDialog(wxWindow* parent, const wxString& title);
    ~SqlDialog() override;

    // Replaces the editor's whole text.
    void setSql(const wxString& text);
    wxString getSql() const;

    wxStyledTextCtrl* getEditor() const { return editor; }

    // Runs the editor's statement in a transaction of its own; true when it ran and
    // was committed, false after its error box.
    bool execute();

    void OnExecute(wxCommandEvent& event);
    void OnRemoveQuotes(wxCommandEvent& event);

private:
    void setupEditor();

    wxPanel* panel = nullptr;
    wxStaticText* promptText = nullptr;
    wxStyledTextCtrl* editor = nullptr;
    wxButton* removeQuotesButton = nullptr;
    wxButton* executeButton = nullptr;
    wxButton* cancelButton = nullptr;
};
