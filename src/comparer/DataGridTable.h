#pragma once

#include <vector>

#include <wx/grid.h>

class GridRowStore;

// The data source of one comparer grid over the rows of one compared table: counts,
// cell texts and labels, and for every painted cell the colours, alignment and span
// that show the row's state and the differences inside a pair of rows (agreeing values
// of a pair share one merged cell); the cells its DataGrid's cursor chooses without a
// selection are drawn as selected. Read-only; rows leave only through DeleteRows and
// deleteRowSet, so that the grid is told, and the grid's selection goes before they
// do. Keeps the cell the search highlights.
class DataGridTable : public wxGridTableBase
{
public:
    explicit DataGridTable(GridRowStore* store);
    // Empties the store without telling the grid, which is being destroyed with it.
    ~DataGridTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    void Clear() override;
    bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

    // Inside the table: the row bound is the capped row count.
    bool isValidCell(int row, int col);
    // (-1, -1): none. The caller repaints.
    void setHighlightedCell(int row, int col);
    int getHighlightedRow() const { return highlightedRow; }
    int getHighlightedCol() const { return highlightedCol; }
    // Drawn as part of the merged cell above it: a cell of the table row of a pair
    // whose value agrees; also true outside the store.
    bool isCoveredCell(int row, int col) const;
    // The row's RecordState value; 0 outside the store.
    int getRowState(int row) const;
    // A differing cell of the input row of a pair: what Update writes.
    bool isUpdatableCell(int row, int col) const;

    // Removes the given rows (any order, no duplicates) in one pass over the store and
    // tells the grid once per run of adjacent rows.
    void deleteRowSet(std::vector<int> rows);

    GridRowStore* getStore() const { return store; }

private:
    wxGridCellAttr* cellAttr;
    GridRowStore* store;
    int highlightedRow = -1;
    int highlightedCol = -1;
};
