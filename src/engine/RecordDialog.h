#pragma once

#include <wx/dialog.h>

class InputRecord;
class wxCheckBox;
class wxGrid;
class wxPanel;
class wxStaticText;

// The kinds of record-level problems. An answer given with "&Always show this type of
// message" cleared is remembered per kind until the next run.
namespace RecordErrorKind
{
inline const char* const recordFail = "RECORD_FAIL";
inline const char* const invalidValue = "INVALID_VALUE";
inline const char* const recordNotExists = "RECORD NOT EXISTS";
inline const char* const recordExists = "RECORD_EXISTS";
inline const char* const badPrimaryKey = "BAD_PK";
inline const char* const recordFailCompare = "RECORD_FAIL_COMPARE";
inline const char* const invalidKeyValue = "INVALID_VALUE_2";
}

// The record prompt: why a record cannot be imported or compared, the record's values
// in a grid, and the choice to skip the record, set the failing value to NULL, or stop
// the run. Answers: wxID_OK (skip), wxID_APPLY (set null), wxID_CANCEL (stop; also the
// close box and Escape).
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

// Asks what to do about a record: answers at once when an answer is remembered for
// kind, else shows RecordDialog. "&Stop" throws StopImportException (empty message).
// Returns wxID_OK (skip the record) or wxID_APPLY (set the value to NULL).
int askRecordError(const InputRecord& record, const wxString& message, const wxString& kind,
                   bool keysOnly, bool allowSetNull, bool reset = false);

// Forgets every remembered answer; called at the start of each run.
void resetRecordErrorAnswers();
