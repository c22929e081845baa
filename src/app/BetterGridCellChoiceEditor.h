#pragma once

#include <wx/arrstr.h>
#include <wx/grid.h>

// The drop-down editor of the properties grid's table and column rows. Unlike the
// toolkit's choice editor it finds the cell's value by exact name, so that of two
// tables whose names differ only in letter case the one the cell names is the one
// shown, and its entries can be replaced after a table or column was created.
class BetterGridCellChoiceEditor : public wxGridCellChoiceEditor
{
public:
    explicit BetterGridCellChoiceEditor(const wxArrayString& choices);

    // A clone is of this class too, so that it keeps the exact lookup; it has the same
    // entries and a control of its own.
    wxGridCellEditor* Clone() const override;

    // Puts the cell's value back into the drop-down, found by its exact text; a value
    // that is not in the list leaves the drop-down without a selection.
    void Reset() override;
    // An edit that ends without any entry chosen (left with Escape on a value that is
    // not in the list) changes nothing.
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldValue,
                 wxString* newValue) override;

    // Replaces the entries, in the editor's list and, once it exists, in its
    // drop-down; the entry that was chosen stays chosen when it is still there.
    void replaceChoices(const wxArrayString& choices);
    const wxArrayString& getChoices() const { return m_choices; }

protected:
    ~BetterGridCellChoiceEditor() override = default;

private:
    // Selects the entry whose text is exactly value, or none.
    void selectExactly(const wxString& value);
};
