#pragma once

#include <wx/dialog.h>

#include "engine/RememberingPrompt.h"

class InputRecord;
class wxCheckBox;
class wxGrid;
class wxPanel;
class wxStaticText;

// The window of the record prompt: why a record cannot be imported or compared, the
// record's values in a grid, and the choice to skip the record, set the failing value
// to NULL, or stop the run. Answers: wxID_OK (skip), wxID_APPLY (set null), wxID_CANCEL
// (stop; also the close box and Escape). It decides nothing: RememberingPrompt does.
class RecordDialog : public wxDialog
{
public:
    // keysOnly: list only the primary-key columns; allowSetNull: offer "Set &null".
    RecordDialog(const InputRecord& record, const wxString& message, bool keysOnly,
                 bool allowSetNull);

    bool isAlwaysShow() const;
    void setAlwaysShow(bool on);

    // For the tests: what the window shows.
    wxGrid* getGrid() const { return grid; }
    wxString getMessage() const { return message; }

private:
    void createButtons(wxGrid* grid, int labelWidth, bool allowSetNull);
    void OnSetNull(wxCommandEvent& event);

    wxCheckBox* alwaysShowCheck = nullptr;
    wxPanel* panel = nullptr;
    wxStaticText* messageText = nullptr;
    wxGrid* grid = nullptr;
    wxString message;
};

// Shows RecordDialog modally and gives what the user did: RememberingPrompt's window.
RememberingPrompt::Answer showRecordDialog(const InputRecord& record, const wxString& message,
                                           bool keysOnly, bool allowSetNull);

// The program's default record prompt: RememberingPrompt over RecordDialog, with the
// run's warnings going to the installed MessageHandler (declared in RememberingPrompt.h).
