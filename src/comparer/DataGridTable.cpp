#include "comparer/DataGridTable.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include "comparer/DataGrid.h"
#include "database/GridRowStore.h"
#include "database/TextConversion.h"
#include "ibpp.h"
#include "toolkit/MessageBox.h"

namespace
{
// These are the backgrounds GetAttr picks from a cell's flags; the agreeing one also fills merged
// pair cells.
const wxColour newBackground(255, 204, 204);
const wxColour notInInputBackground(224, 224, 255);
const wxColour identicalBackground(204, 255, 204);
const wxColour inputDiffersBackground(255, 255, 204);
const wxColour tableDiffersBackground(255, 255, 184);
const wxColour agreeingBackground(255, 255, 255);

// The toolkit keeps a selected block's last row when that row is removed: a block that
// reached the grid's last row would then reach past its end, and clearing or painting
// it fails an assertion of the toolkit. The selection goes while its rows are all there.
void clearSelectionBeforeRowsGo(wxGridTableBase& table)
{
    if (wxGrid* grid = table.GetView())
        grid->ClearSelection();
}

void notifyRowsDeleted(wxGridTableBase& table, int position, int count)
{
    wxGrid* grid = table.GetView();
    // Callers call this only when the table has a view.
    if (auto* dataGrid = dynamic_cast<DataGrid*>(grid))
        dataGrid->rowsDeleted(position, count);
    else
    {
        wxGridTableMessage message(&table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, position, count);
        grid->ProcessTableMessage(message);
    }
}
} // namespace

// cellAttr starts with one reference, the table's own; the destructor clears the store but does
// not delete it.
DataGridTable::DataGridTable(GridRowStore* store) : cellAttr(new wxGridCellAttr), store(store)
{
}

DataGridTable::~DataGridTable()
{
    // The grid is being destroyed with its table: it is not told.
    store->clear();
    // This drops the table's own reference; the grid may still hold references that GetAttr handed
    // out.
    cellAttr->DecRef();
}

int DataGridTable::GetNumberRows()
{
    return store->getRowCount();
}

int DataGridTable::GetNumberCols()
{
    return store->getColumnCount();
}

bool DataGridTable::isValidCell(int row, int col)
{
    return row >= 0 && col >= 0 && row < GetNumberRows() && col < GetNumberCols();
}

bool DataGridTable::IsEmptyCell(int row, int col)
{
    return !isValidCell(row, col);
}

wxString DataGridTable::GetValue(int row, int col)
{
    if (!isValidCell(row, col))
        return wxString();
    // Null cells read "[null]", so searching for that text finds them.
    if (store->isCellNull(row, col))
        return "[null]";
    return store->getCellText(row, col);
}

void DataGridTable::SetValue(int, int, const wxString&)
{
    // The comparer's grid shows the compared rows; it does not edit them.
}

wxString DataGridTable::GetRowLabelValue(int row)
{
    return store->getRowLabel(row);
}

wxString DataGridTable::GetColLabelValue(int col)
{
    return store->getColumnName(col);
}

void DataGridTable::Clear()
{
    // The counts are taken before the store is cleared, since afterwards they would read zero and
    // the grid could not be told how many went.
    const int cols = GetNumberCols();
    const int rows = GetNumberRows();
    store->clear();
    if (!GetView())
        return;
    // Rows go through notifyRowsDeleted so that a DataGrid forgets the cursor's choice; columns
    // are told directly.
    if (rows != 0)
        notifyRowsDeleted(*this, 0, rows);
    if (cols != 0)
    {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, cols);
        GetView()->ProcessTableMessage(message);
    }
}

bool DataGridTable::DeleteRows(size_t pos, size_t numRows)
{
    try
    {
        if (numRows != 0)
            clearSelectionBeforeRowsGo(*this);
        // When the store reports failure, the grid is not told and the result is false, as it is
        // after the errors caught below, which are shown first.
        if (!store->deleteRows(int(pos), int(numRows)))
            return false;
        if (GetView() && numRows != 0)
            notifyRowsDeleted(*this, int(pos), int(numRows));
        return true;
    }
    catch (const IBPP::Exception& e)
    {
        showMessageBox(diagnosticText(e.what()), _("Message"), wxOK | wxCENTRE, GetView());
    }
    catch (...)
    {
        showMessageBox(_("System error"), _("Message"), wxOK | wxCENTRE, GetView());
    }
    return false;
}

void DataGridTable::deleteRowSet(std::vector<int> rows)
{
    // The rows are sorted and freed of duplicates, since getSelectedRows gives neither.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    clearSelectionBeforeRowsGo(*this);
    if (!store->deleteRowSet(rows) || !GetView())
        return;
    // From the last run of adjacent rows to the first, so that every position still
    // names the grid's row when it is told.
    size_t end = rows.size();
    // Example: rows 2, 3, 4, 7, 9 and 10 are told as 2 rows from 9, then 1 from 7, then 3 from 2.
    while (end > 0)
    {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        notifyRowsDeleted(*this, rows[begin], int(end - begin));
        end = begin;
    }
}

void DataGridTable::setHighlightedCell(int row, int col)
{
    // -1, -1 highlights nothing; a change shows once the grid repaints.
    highlightedRow = row;
    highlightedCol = col;
}

bool DataGridTable::isCoveredCell(int row, int col) const
{
    bool flags[GridRowStore::cellFlagCount];
    // A cell without flags counts as covered. Otherwise a cell is covered when it is in the table
    // row of a pair and its value agrees; GetAttr hides such a cell under the merged cell of the
    // input row above, and findNext skips it.
    if (!store->getCellFlags(row, col, flags))
        return true;
    return flags[GridRowStore::cfDifferent] && !flags[GridRowStore::cfDiffers]
           && !flags[GridRowStore::cfInputRowOfPair];
}

int DataGridTable::getRowState(int row) const
{
    return store->getRowState(row);
}

bool DataGridTable::isUpdatableCell(int row, int col) const
{
    bool flags[GridRowStore::cellFlagCount];
    return store->getCellFlags(row, col, flags) && flags[GridRowStore::cfDifferent]
           && flags[GridRowStore::cfDiffers] && flags[GridRowStore::cfInputRowOfPair];
}

wxGridCellAttr* DataGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind)
{
    bool flags[GridRowStore::cellFlagCount];
    // A cell without flags gets the toolkit's default look.
    if (!store->getCellFlags(row, col, flags))
        return wxGridTableBase::GetAttr(row, col, kind);
    using F = GridRowStore::CellFlag;

    bool highlighted = row == highlightedRow && col == highlightedCol;
    // Chosen by the cursor rather than selected: drawn as the grid draws a selection.
    const auto* grid = dynamic_cast<const DataGrid*>(GetView());
    bool standIn = grid && grid->isStandInCell(row, col);
    int spanRows = 1, spanCols = 1;
    wxColour background;
    if (flags[F::cfNew])
        background = newBackground;
    else if (flags[F::cfNotInInputFile])
        background = notInInputBackground;
    else if (!flags[F::cfDifferent])
        background = identicalBackground;
    else if (flags[F::cfDiffers] && flags[F::cfIgnored])
        background = agreeingBackground;
    else if (flags[F::cfDiffers])
        background = flags[F::cfInputRowOfPair] ? inputDiffersBackground : tableDiffersBackground;
    else
    {
        // One merged cell over both rows of the pair.
        background = agreeingBackground;
        if (flags[F::cfInputRowOfPair])
        {
            spanRows = 2;
            highlighted = highlighted || (row + 1 == highlightedRow && col == highlightedCol);
            standIn = standIn || (grid && grid->isStandInCell(row + 1, col));
        }
        else
        {
            // A negative size marks a covered cell: -1, 0 points to its owner, one row up in the
            // same column.
            spanRows = -1;
            spanCols = 0;
        }
    }
    if (highlighted)
        background = *wxBLACK;
    else if (standIn)
        background = grid->GetSelectionBackground();
    const wxColour text = highlighted        ? *wxWHITE
                          : standIn          ? grid->GetSelectionForeground()
                          : flags[F::cfNull] ? *wxRED
                                             : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);

    cellAttr->SetBackgroundColour(background);
    cellAttr->SetTextColour(text);
    cellAttr->SetSize(spanRows, spanCols);
    cellAttr->SetAlignment(flags[F::cfNumeric] ? wxALIGN_RIGHT : wxALIGN_LEFT, wxALIGN_TOP);
    cellAttr->SetOverflow(false);
    // One object serves every call and is overwritten each time; each call hands out a reference
    // that the toolkit releases.
    cellAttr->IncRef();
    return cellAttr;
}
