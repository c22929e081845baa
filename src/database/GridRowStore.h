#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "database/DataGridRowBuffer.h"
#include "ibpp.h"

class NodeData;
class ResultsetColumnDef;
class wxMBConv;
class GridRowStore;

// The row store of each compared record node, in the data comparer window.
using ResultStoreMap = std::map<NodeData*, GridRowStore*>;

// The rows of one compared table with their column definitions: the input records that
// are new, identical or different and the table rows missing from the input, numbered
// for display and counted per state. The compare processor fills it; the data comparer
// window shows it, binds its cells to statements and removes rows it has dealt with.
// Row and column indexes count from 0; statement columns and parameters from 1.
class GridRowStore
{
public:
    // The cell flags of getCellFlags, in order.
    enum CellFlag
    {
        cfNull,
        cfNumeric,
        cfNew,
        cfNotInInputFile,
        cfIdentical,
        cfDifferent,
        cfInputRowOfPair,
        cfDiffers,
        cfIgnored,
        cellFlagCount
    };

    GridRowStore();
    ~GridRowStore();
    GridRowStore(const GridRowStore&) = delete;
    GridRowStore& operator=(const GridRowStore&) = delete;

    // One definition per result column of the prepared statement; the nodes are the
    // input nodes of the columns, in column order. Drops every row.
    bool buildColumns(const IBPP::Statement& statement, const std::vector<NodeData*>& nodes);

    // Takes the row; numbers it and counts it by its state.
    void addRow(DataGridRowBuffer* row);
    void addRow(std::unique_ptr<DataGridRowBuffer> row);
    // A row from the statement's current row, not yet added. Database errors pass to
    // the caller.
    std::unique_ptr<DataGridRowBuffer> makeRowFromStatement(const IBPP::Statement& statement,
                                                            const wxMBConv& converter,
                                                            RecordState state,
                                                            const BitVector& differs = BitVector(),
                                                            const BitVector& ignored = BitVector()) const;
    // The same, added.
    void addRowFromStatement(const IBPP::Statement& statement, const wxMBConv& converter,
                             RecordState state, const BitVector& differs = BitVector(),
                             const BitVector& ignored = BitVector());

    // The index must be valid.
    const ResultsetColumnDef& getColumnDef(int column) const { return *columns[size_t(column)]; }
    int getColumnCount() const { return int(columns.size()); }
    // Empty when out of range.
    wxString getColumnName(int column) const;
    const std::vector<NodeData*>& getColumnNodes() const { return columnNodes; }
    // False when out of range.
    bool isColumnNumeric(int column) const;
    // The index must be valid.
    bool isBlobColumn(int column) const;

    // The number of rows; at most 100 while the cap is on.
    int getRowCount() const;
    void setRowCap(bool on) { rowCap = on; }
    // 0 when out of range.
    uint8_t getRowState(int row) const;
    // The record number; empty for the table row of a comparison and out of range.
    wxString getRowLabel(int row) const;
    // The definition's text of the cell whatever its null bit; empty out of range.
    wxString getCellText(int row, int column);
    bool isCellNull(int row, int column) const;
    // False (nothing written) when out of range; flags has cellFlagCount entries.
    bool getCellFlags(int row, int column, bool* flags) const;
    // Both indexes must be valid.
    void setCellFlags(int row, int column, bool differs, bool ignored);
    // NULL for a null cell, else the definition's bind. Both indexes must be valid.
    void bindCellParameter(int row, int column, const IBPP::Statement& statement, int parameter);

    // The number of rows counted under New, Identical, Different or NotInInputFile.
    int getStateCount(RecordState state) const;
    // A record was not compared, while the rows missing from the input were looked for,
    // before the table rows its key names were known (its key could not be read, or its
    // rows not fetched): any row counted under NotInInputFile may be one of them.
    void countRecordOfUnknownRows() { ++unknownRowsCount; }
    int getRecordsOfUnknownRows() const { return unknownRowsCount; }
    // False when first is at or past the end (and above 0); first + count must not pass
    // the end.
    bool deleteRows(int first, int count);
    // Removes the given rows (ascending, no duplicates) in one pass, lowering the counts
    // as deleteRows does; false, nothing changed, when a row is out of range.
    bool deleteRowSet(const std::vector<int>& ascendingRows);
    // Drops every row and column definition; the counters become 0.
    void clear();
    void resetRecordNumbers(bool unused = false);

    // The row itself, for the comparer and the tests; the index must be valid.
    DataGridRowBuffer& getRow(int row) { return *rows[size_t(row)]; }

private:
    bool validRow(int row) const { return row >= 0 && size_t(row) < rows.size(); }
    bool validColumn(int column) const { return column >= 0 && size_t(column) < columns.size(); }
    // The counter of a state; null for a value that is no state.
    int32_t* counterOf(RecordState state);

    std::vector<std::unique_ptr<ResultsetColumnDef>> columns;
    std::vector<std::unique_ptr<DataGridRowBuffer>> rows;
    uint32_t rowBytes = 0;
    int32_t recordCounter = 0;
    bool rowCap = false;
    int32_t newCount = 0;
    int32_t identicalCount = 0;
    int32_t differentCount = 0;
    int32_t notInInputFileCount = 0;
    int32_t unknownRowsCount = 0;
    std::vector<NodeData*> columnNodes;
};
