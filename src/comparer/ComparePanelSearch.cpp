// The search bar of a compare panel.
#include "comparer/ComparePanel.h"

#include <cstdint>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "comparer/DataGrid.h"
#include "comparer/DataGridTable.h"
#include "model/NumberText.h"
#include "toolkit/MessageBox.h"

namespace
{
// The order matches the items createSearchBar adds to conditionChoice, whose selected index
// findNext passes to meets as the condition.
enum Condition
{
    contains,
    startsWith,
    equals,
    lessThan,
    moreThan
};

// The whole text, after any leading white space, as one decimal number.
bool readNumber(const wxString& text, double& number)
{
    // parseDecimal gets the text from its first non-space character to its end, so a text of
    // spaces alone gives it an empty range.
    size_t begin = 0;
    while (begin < text.length() && wxIsspace(text[begin]))
        ++begin;
    return parseDecimal(text.wc_str() + begin, text.wc_str() + text.length(), number);
}

bool meets(int condition, const wxString& value, const wxString& search)
{
    switch (condition)
    {
    case contains:
        return value.find(search) != wxString::npos;
    case startsWith:
        return value.StartsWith(search);
    case equals:
        return value == search;
    default:
    {
        double a, b;
        // Both sides must read as numbers to be compared as numbers, so value 10 is more than
        // search 9. If either side does not, text order decides, and in text order "10" comes
        // before "9".
        const int order = readNumber(value, a) && readNumber(search, b)
                              ? (a < b ? -1 : a > b ? 1 : 0)
                              : value.compare(search);
        // Equal values (order 0) meet neither lessThan nor moreThan.
        return condition == lessThan ? order < 0 : order > 0;
    }
    }
}
} // namespace

void ComparePanel::createSearchBar()
{
    // One row of seven columns, in the order the items are added below; column 1, the column
    // choice, takes the spare width.
    searchSizer = new wxFlexGridSizer(1, 7, 0, 5);
    searchSizer->AddGrowableCol(1);
    searchSizer->SetFlexibleDirection(wxBOTH);
    searchSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    findLabel = new wxStaticText(this, wxID_ANY, _("Find:"), wxDefaultPosition, wxDefaultSize, 0,
                                 "staticText");
    findLabel->Wrap(-1);
    searchSizer->Add(findLabel, 0, wxALIGN_CENTER_VERTICAL, 5);

    // Item 0 means every column, and item c + 1 is the grid's column c, which findNext turns back
    // with selected - 1. The labels are read from the grid now, so the grid must have its columns
    // before this runs.
    wxArrayString columns;
    columns.Add(_("[any column]"));
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        columns.Add(grid->GetColLabelValue(c));
    columnChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, columns, 0,
                                wxDefaultValidator, "choice");
    columnChoice->SetSelection(0);
    auto* columnSizer = new wxBoxSizer(wxHORIZONTAL);
    columnSizer->Add(columnChoice, 1, wxALIGN_CENTER_VERTICAL);
    searchSizer->Add(columnSizer, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);

    wxArrayString conditions;
    conditions.Add(_("contains"));
    conditions.Add(_("starts with"));
    conditions.Add(_("equals"));
    conditions.Add(_("is less than"));
    conditions.Add(_("is more than"));
    conditionChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, conditions, 0,
                                   wxDefaultValidator, "choice");
    conditionChoice->SetSelection(0);
    searchSizer->Add(conditionChoice, 0, wxALIGN_CENTER_VERTICAL);

    searchText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "text");
    searchSizer->Add(searchText, 0, wxALIGN_CENTER_VERTICAL);

    caseCheck = new wxCheckBox(this, wxID_ANY, _("Case sensitive"), wxDefaultPosition, wxDefaultSize,
                               0, wxDefaultValidator, "check");
    searchSizer->Add(caseCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);

    nextButton = new wxButton(this, wxID_ANY, _("&Next"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
    searchSizer->Add(nextButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    previousButton = new wxButton(this, wxID_ANY, _("&Previous"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button");
    searchSizer->Add(previousButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);

    // Both buttons share one handler, which tells the direction by the button that sent the event.
    // Both are enabled only while there is text to search for.
    for (wxButton* button : {nextButton, previousButton})
    {
        button->Bind(wxEVT_BUTTON, &ComparePanel::OnSearch, this);
        button->Bind(wxEVT_UPDATE_UI, &ComparePanel::OnUpdateSearch, this);
    }
}

bool ComparePanel::isSearchBarShown() const
{
    return contentSizer->IsShown(searchSizer);
}

void ComparePanel::OnToggleSearchBar(wxCommandEvent&)
{
    const bool show = !isSearchBarShown();
    contentSizer->Show(searchSizer, show, true);
    contentSizer->Layout();
    // Hiding the bar also clears the highlight: -1, -1 matches no cell in DataGridTable::GetAttr,
    // and the refresh repaints the cell that was black.
    if (!show)
    {
        if (DataGridTable* table = grid->getDataGridTable())
            table->setHighlightedCell(-1, -1);
        grid->Refresh();
    }
}

void ComparePanel::OnUpdateSearch(wxUpdateUIEvent& event)
{
    // With an empty text the buttons stay disabled, so findNext never runs with an empty search
    // from them; contains would match every cell, since find of an empty string succeeds.
    event.Enable(!searchText->GetValue().empty());
}

void ComparePanel::OnSearch(wxCommandEvent& event)
{
    const int direction = event.GetEventObject() == nextButton ? 1 : -1;
    int row = -1, col = -1;
    bool found;
    {
        // The busy cursor lasts for the search alone and is gone before any message box appears.
        wxBusyCursor busy;
        found = findNext(direction, row, col);
    }
    if (!found)
    {
        showMessageBox(_("Data not found."), _("Search"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Moving the grid cursor counts as the user's choice in DataGrid::OnSelectCell, and the next
    // search starts from this cell.
    grid->getDataGridTable()->setHighlightedCell(row, col);
    grid->SetGridCursor(row, col);
    grid->MakeCellVisible(row, col);
    grid->Refresh();
}

bool ComparePanel::findNext(int direction, int& foundRow, int& foundCol)
{
    DataGridTable* table = grid->getDataGridTable();
    const int numRows = grid->GetNumberRows(), numCols = grid->GetNumberCols();
    // Nothing to test: without this the walk below would never meet its start again.
    if (!table || numRows <= 0 || numCols <= 0)
        return false;

    const int condition = conditionChoice->GetSelection();
    const bool caseSensitive = caseCheck->GetValue();
    wxString search = searchText->GetValue();
    // The search text is lowered once here; each cell's text is lowered just before it is tested.
    if (!caseSensitive)
        search.MakeLower();
    const int selected = columnChoice->GetSelection();

    int row = grid->GetGridCursorRow(), col = grid->GetGridCursorCol();
    int startRow = row, startCol = col;
    bool testFirst = false;
    // Every cell (or every cell of the named column) is tested at most once.
    const int64_t limit = selected > 0 ? int64_t(numRows) : int64_t(numRows) * numCols;
    if (row < 0 || row >= numRows || col < 0 || col >= numCols)
    {
        // No cursor: from the first cell forwards, or from the last one backwards, with
        // no start cell to come back to.
        row = direction > 0 ? 0 : numRows - 1;
        col = direction > 0 ? 0 : numCols - 1;
        if (selected > 0)
            col = selected - 1;
        startRow = startCol = -1;
        testFirst = true;
    }
    else
    {
        // Example: the cursor is at (5, 2), column 4 is named, and the walk goes forward. (5, 4)
        // comes after the cursor in reading order, so it is tested first. Going backward, the walk
        // first steps to (4, 4). The start becomes the named column's cell in the cursor row.
        if (selected > 0)
            col = selected - 1;
        testFirst = (col < startCol && direction < 0) || (col > startCol && direction > 0);
        startCol = col;
    }

    // Without a column named, the cursor cell itself is never tested: the walk visits every other
    // cell and returns false on reaching it again.
    for (int64_t tested = 0; tested < limit;)
    {
        if (!testFirst)
        {
            // Stepping by column wraps into the next or previous row, and rows wrap at both ends:
            // on 3 by 4 cells, backward from (0, 0) goes to (2, 3).
            if (selected > 0)
                row += direction;
            else
                col += direction;
            if (col < 0)
            {
                col = numCols - 1;
                --row;
            }
            else if (col >= numCols)
            {
                col = 0;
                ++row;
            }
            if (row < 0)
                row = numRows - 1;
            else if (row >= numRows)
                row = 0;
            if (row == startRow && col == startCol)
                return false;
        }
        testFirst = false;
        ++tested;
        // Covered cells, the lower halves of merged pairs, count towards the limit but are not
        // tested; a merged cell's text is tested at its upper row.
        if (table->isCoveredCell(row, col))
            continue;
        wxString value = table->GetValue(row, col);
        if (!caseSensitive)
            value.MakeLower();
        if (meets(condition, value, search))
        {
            foundRow = row;
            foundCol = col;
            return true;
        }
    }
    return false;
}
