#pragma once

#include <functional>
#include <vector>

#include "toolkit/BaseGrid.h"

class DataGridTable;

// The read-only grid of one compare panel over its DataGridTable: copies selected
// cells to the clipboard as TAB-separated lines (CR LF after each) from a one-item
// pop-up menu, widens the selection to whole columns (Ctrl+Space) or rows
// (Shift+Space), and tells the panel which rows are chosen.
//
// Rows are chosen by selecting them, or by placing the cursor: without a whole row
// selected, the cursor's row stands in for one, and is drawn as selected, once the user
// has placed the cursor (a click, a key, a search). Until then, and again after a
// write-back (forgetChoice) or after rows left the grid (rowsDeleted), nothing is
// chosen. Every painting asks the table afresh how each cell looks, so that what is
// drawn as chosen is always what is chosen now.
class DataGrid : public BaseGrid
{
public:
    DataGrid(wxWindow* parent, wxWindowID id);
    ~DataGrid() override;

    // The grid's table when it is a DataGridTable, else null.
    DataGridTable* getDataGridTable() const;
    // Rows of selected blocks that span every column (whole rows among them), then,
    // when there are none, the row that stands in for them (standInRow). Neither
    // sorted nor free of duplicates.
    std::vector<int> getSelectedRows() const;
    // The cursor's row when it stands in for a selection of rows: the user placed the
    // cursor, no whole row is selected, and the cursor's cell is not left out of a
    // selection of cells. -1 otherwise.
    int standInRow() const;
    // Nothing is selected and the user placed the cursor: its cell stands in for a
    // selection of cells.
    bool cursorCellStandsIn() const;
    // Whether the cell is drawn as selected although it is not: a cell of the row that
    // stands in for a selection; in a row of a different pair, whose cells Update
    // writes one by one, the cursor's cell alone.
    bool isStandInCell(int row, int col) const;
    // Nothing selected and nothing standing in, until the user chooses again.
    void forgetChoice();
    // Tells the grid that count rows from position have left its table. The grid then
    // moves its cursor off a row that went, onto a record the user never chose; and
    // the row under the cursor may be another record now: the cursor stands in for
    // nothing until the user places it again.
    void rowsDeleted(int position, int count);
    // Calls visit with each row getSelectedRows gives, until visit returns false;
    // false then.
    bool forEachSelectedRow(const std::function<bool(int)>& visit) const;

    // Sizes every column to its label and the cells of its first rowLimit rows, and
    // makes that its minimum width: a page of a million rows is measured over 100.
    void sizeColumnsOver(int rowLimit);

    enum class Widen
    {
        rows,
        columns
    };
    void widenSelection(Widen what);

    // The text OnCopy puts on the clipboard: the selected cells' texts, TAB between
    // the cells of a row, CR LF after every row; without a selection the cursor cell's
    // text alone. Empty without a table.
    wxString copyText();
    // False after showing why the clipboard could not be used.
    bool copyToClipboard(const wxString& text);
    void showCopyMenu(int x, int y);

    void OnCopy(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void OnRangeSelected(wxGridRangeSelectEvent& event);

private:
    bool hasWholeRowSelected() const;
    // Label and row heights from the fonts, measured on the screen.
    void fitRowsToFonts();

    // The toolkit keeps the look of the cell it asked about last and uses it again for
    // that cell; the table's answer changes with the choice, which the toolkit is not
    // told about. Each painting starts without it.
    void OnPaintCells(wxPaintEvent& event);

    // The user has placed the cursor since the grid was filled, forgetChoice or
    // rowsDeleted.
    bool cursorChosen = false;
    // Rows are leaving: a move of the cursor is the grid's, not the user's.
    bool rowsLeaving = false;

    wxDECLARE_EVENT_TABLE();
};
