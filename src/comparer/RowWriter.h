#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "ibpp.h"

class DataGridTable;
class GridRowStore;
class WriteBackPrompt;

// Writes rows the user chose in a compare grid back to the compared table: inserts
// New rows, copies differing cells of Different pairs into the table row with the
// same key, deletes rows that are not in the input file. Each command runs in a
// transaction of its own; every value is a parameter bound from the row store.
//
// The grid and the store change only after the transaction committed: a roll back,
// a failed command or a failed commit leaves every row shown as it was. An UPDATE or
// DELETE counts only when it changed exactly one row; anything else is undone (a
// savepoint per row) and reported as a failed row.
class RowWriter
{
public:
    RowWriter(DataGridTable& table, const wxString& tableName, WriteBackPrompt& prompt);

    // The statements, with names quoted as the project says.
    wxString insertSql() const;
    wxString updateSql(const std::vector<int>& setColumns) const;
    wxString deleteSql() const;

    // The chosen rows, in any order and with duplicates; rows of other states are
    // passed over. Return the number of rows written and committed.
    int insertRows(const std::vector<int>& rows);
    int deleteRows(const std::vector<int>& rows);
    // For each input row of a pair, the columns to write. Without rowPrompt (the
    // cursor cell alone) an engine error ends the command instead of being asked
    // about.
    using RowCells = std::pair<int, std::vector<int>>;
    int updateRows(std::vector<RowCells> rows, bool rowPrompt = true);

private:
    enum class Outcome
    {
        written,
        skipped,
        stop,      // commit what was written, then stop
        rollBack
    };
    // The prompt for a failed row, unless automatic skipping is on.
    Outcome askAbout(const wxString& headingFormat, int row, const wxString& message);
    // Runs one command in a transaction of its own: prepare once the transaction has
    // started, then writeRow for each row. True when it committed; written holds the
    // rows written then (nothing otherwise). A failure is shown once rolled back.
    template <class Row>
    bool runCommand(const std::vector<Row>& rows, const std::function<void()>& prepare,
                    const std::function<Outcome(const Row&)>& writeRow, std::vector<Row>& written);
    void prepareSavepoints();
    // Executes the statement of one row under a savepoint; throws RowCountError when it
    // did not change exactly one row.
    void executeOneRow(IBPP::Statement& statement);
    std::vector<int> chosenRows(const std::vector<int>& rows, int state) const;
    wxString quotedColumn(int column) const;
    std::vector<int> keyColumns() const;

    DataGridTable& table;
    GridRowStore& store;
    wxString tableName;
    WriteBackPrompt& prompt;
    bool autoSkip = false;
    IBPP::Statement savepoint;
    IBPP::Statement rollbackToSavepoint;
};
