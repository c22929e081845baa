#pragma once

#include <wx/dialog.h>

#include "engine/RememberingPrompt.h"

class InputRecord;
class ScrolledText;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxPanel;

// The window of the record prompt: why a record cannot be imported or compared, the
// record's values in a grid, and the choice to skip the record, set the failing value
// to NULL, or stop the run. Answers: wxID_OK (skip), wxID_APPLY (set null), wxID_CANCEL
// (stop; also the close box and Escape). It decides nothing: RememberingPrompt does.
// It stays within the screen: its message and its grid scroll, and a value too wide
// for the screen is cut with an ellipsis, given by the cell's tooltip as far as the
// screen has room above or below the cell, and whole by Ctrl+C or the cell's context
// menu (Copy), which copy the cell's text. Ctrl+C elsewhere, or in the grid with no cell
// chosen, copies the message; Tab leaves the grid for the window's other controls.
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

    // Puts the text of the cell on the clipboard (nothing for a cell not there).
    void copyCell(int row, int col);

private:
    void createButtons(wxGrid* grid, int labelWidth, bool allowSetNull);
    // Narrows the column and lowers the rows that the screen has no room for.
    void fitGridToRoom();
    int scrollbarWidth() const;
    // The part of the cell in sight, on the screen.
    wxRect cellOnScreen(int row, int col) const;
    // The room for the text of the tooltip of a cell in that place.
    wxSize tipRoom(const wxRect& cell) const;
    void OnSetNull(wxCommandEvent& event);
    void OnGridMotion(wxMouseEvent& event);
    void OnGridKey(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Gives the focus to the control after the grid in the window's order (step 1) or
    // before it (-1), around from the last to the first.
    void focusBesideGrid(int step);
    void OnCellRightClick(wxGridEvent& event);

    wxCheckBox* alwaysShowCheck = nullptr;
    wxPanel* panel = nullptr;
    ScrolledText* messageText = nullptr;
    wxGrid* grid = nullptr;
    wxString message;
    wxSize room;
    // The cell whose tooltip is set, and where it was then.
    int tipRow = -1;
    int tipCol = -1;
    wxRect tipCell;
};

// Shows RecordDialog modally and gives what the user did: RememberingPrompt's window.
RememberingPrompt::Answer showRecordDialog(const InputRecord& record, const wxString& message,
                                           bool keysOnly, bool allowSetNull);

// The program's default record prompt: RememberingPrompt over RecordDialog, with the
// run's warnings going to the installed MessageHandler (declared in RememberingPrompt.h).
