#pragma once

#include <functional>
#include <vector>

#include "toolkit/BaseGrid.h"

class DataGridTable;

// The read-only grid of one compare panel over its DataGridTable: copies selected
// cells to the clipboard as TAB-separated lines (CR LF after each) from a one-item
// pop-up menu, widens the selection to whole columns (Ctrl+Space) or rows
// (Shift+Space), and tells the panel which rows are chosen.
class DataGrid : public BaseGrid
{
public:
    DataGrid(wxWindow* parent, wxWindowID id);
    ~DataGrid() override;

    // The grid's table when it is a DataGridTable, else null.
    DataGridTable* getDataGridTable() const;
    // Rows of selected blocks that span every column (whole rows among them), then,
    // when there are none, the cursor row. Neither sorted nor free of duplicates.
    std::vector<int> getSelectedRows() const;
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

private:
    // Label and row heights from the fonts, measured on the screen.
    void fitRowsToFonts();

    wxDECLARE_EVENT_TABLE();
};
