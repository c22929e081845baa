#include "app/BetterGridCellChoiceEditor.h"

#include <wx/combobox.h>

BetterGridCellChoiceEditor::BetterGridCellChoiceEditor(const wxArrayString& choices)
    : wxGridCellChoiceEditor(choices, false)
{
}

wxGridCellEditor* BetterGridCellChoiceEditor::Clone() const
{
    // A fresh editor over the same entries: a copy would share the drop-down control
    // of an editor already created, and destroy it with itself.
    return new BetterGridCellChoiceEditor(m_choices);
}

void BetterGridCellChoiceEditor::selectExactly(const wxString& value)
{
    // The combo box's own lookup ignores letter case.
    Combo()->SetSelection(Combo()->FindString(value, true));
}

void BetterGridCellChoiceEditor::Reset()
{
    if (Combo())
        selectExactly(m_value);
}

bool BetterGridCellChoiceEditor::EndEdit(int row, int col, const wxGrid* grid,
                                         const wxString& oldValue, wxString* newValue)
{
    if (Combo() && Combo()->GetSelection() == wxNOT_FOUND)
        return false;
    return wxGridCellChoiceEditor::EndEdit(row, col, grid, oldValue, newValue);
}

void BetterGridCellChoiceEditor::replaceChoices(const wxArrayString& choices)
{
    m_choices = choices;
    if (!IsCreated())
        return;
    const wxString chosen = Combo()->GetStringSelection();
    Combo()->Clear();
    Combo()->Append(choices);
    selectExactly(chosen);
}
