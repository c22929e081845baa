/*
 * Turns the rows chosen in a compare grid into INSERT, UPDATE and DELETE statements on the
 * compared table and runs each command through runCommand. runCommand opens a transaction, calls
 * the command's prepare step inside it, then calls writeRow for each row, and commits at the end.
 * A row that fails goes to askAbout, which either returns the automatic skip or asks the
 * WriteBackPrompt whether to skip the row, commit and stop, or roll back. UPDATE and DELETE run
 * each row through executeOneRow under a savepoint, which the prepare step creates. The grid and
 * the store are changed only from the rows that runCommand reports as written, which it does only
 * after a commit.
 */
#include "comparer/RowWriter.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include <wx/intl.h>

#include "comparer/DataGridTable.h"
#include "comparer/WriteBackPrompt.h"
#include "database/DatabaseConnection.h"
#include "database/GridRowStore.h"
#include "database/TextConversion.h"
#include "database/TransactionScope.h"
#include "model/NodeData.h"

namespace
{
// An UPDATE or DELETE of one row that changed no row or more than one.
class RowCountError : public std::runtime_error
{
public:
    // The what() text is fixed; describe() builds the text shown to the user from the affected-row
    // count.
    explicit RowCountError(int count) : std::runtime_error("row count"), count(count) {}
    wxString describe() const
    {
        // A count of zero gets a message of its own; any other count executeOneRow throws with is
        // printed in the second message.
        if (count == 0)
            return _("No row of the table has this key: the row was changed or deleted after "
                     "the comparison, or its key is empty. Nothing was written.");
        return wxString::Format(_("%d rows of the table have this key, which is not unique. "
                                  "Nothing was written."),
                                count);
    }

private:
    int count;
};

// The engine's own message, from "Engine Message" on when the text holds it.
wxString engineText(const IBPP::Exception& e)
{
    // For example, a text holding "...Engine Message : violation..." is cut to start at "Engine
    // Message"; a text without that phrase is kept whole.
    const wxString text = diagnosticText(e.ErrorMessage());
    const int pos = text.Find("Engine Message");
    return pos == wxNOT_FOUND ? text : text.Mid(size_t(pos));
}

// The commands call this from their prepare step, after runCommand has started the transaction.
IBPP::Statement prepared(DatabaseConnection& connection, const wxString& sql)
{
    IBPP::Statement statement = connection.createStatement();
    statement->Prepare(toStdString(sql));
    return statement;
}
} // namespace

RowWriter::RowWriter(DataGridTable& table, const wxString& tableName, WriteBackPrompt& prompt)
    : table(table), store(*table.getStore()), tableName(tableName), prompt(prompt)
{
}

wxString RowWriter::quotedColumn(int column) const
{
    const std::vector<NodeData*>& nodes = store.getColumnNodes();
    // A column past the node list falls back to the store's column name; both kinds of name go
    // through quoteName.
    return quoteName(size_t(column) < nodes.size() ? nodes[size_t(column)]->getDbName()
                                                   : store.getColumnName(column));
}

std::vector<int> RowWriter::keyColumns() const
{
    std::vector<int> keys;
    const std::vector<NodeData*>& nodes = store.getColumnNodes();
    // Only columns that have a node and lie within the store's column count are included. This
    // order is the order of the key parameters in updateSql and deleteSql, and the bind loops of
    // updateRows and deleteRows follow it.
    for (size_t c = 0; c < nodes.size() && int(c) < store.getColumnCount(); ++c)
        if (nodes[c]->isPrimaryKey())
            keys.push_back(int(c));
    return keys;
}

namespace
{
// The columns an INSERT names: a virtual column of the kind that is left out of
// INSERT and UPDATE is left out here too, so that the column's default applies.
std::vector<int> insertColumns(const GridRowStore& store)
{
    std::vector<int> columns;
    const std::vector<NodeData*>& nodes = store.getColumnNodes();
    for (int c = 0; c < store.getColumnCount(); ++c)
        if (size_t(c) >= nodes.size() || nodes[size_t(c)]->type != ntVirtualOmitted)
            columns.push_back(c);
    return columns;
}
} // namespace

wxString RowWriter::insertSql() const
{
    wxString names, marks;
    // With columns 0 and 2 kept, this builds "INSERT INTO T (A, C) values (?, ?)". insertRows
    // binds columns[i] as parameter i+1, so both use the same order.
    for (int c : insertColumns(store))
    {
        names += (names.empty() ? "" : ", ") + quotedColumn(c);
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + quoteName(tableName) + " (" + names + ") values (" + marks + ")";
}

wxString RowWriter::updateSql(const std::vector<int>& setColumns) const
{
    wxString set, where;
    // The SET parameters come first as 1..n and the key parameters follow as n+1 onward;
    // updateRows binds them in that order.
    for (int c : setColumns)
        set += (set.empty() ? "" : ", ") + quotedColumn(c) + " = ?";
    for (int c : keyColumns())
        where += (where.empty() ? "" : " AND ") + quotedColumn(c) + " = ?";
    return "UPDATE " + quoteName(tableName) + " SET " + set + " WHERE " + where;
}

wxString RowWriter::deleteSql() const
{
    wxString where;
    for (int c : keyColumns())
        where += (where.empty() ? "" : " AND ") + quotedColumn(c) + " = ? ";
    return "DELETE FROM " + quoteName(tableName) + " WHERE " + where;
}

std::vector<int> RowWriter::chosenRows(const std::vector<int>& rows, int state) const
{
    std::vector<int> chosen;
    for (int row : rows)
        if (table.getRowState(row) == state)
            chosen.push_back(row);
    // From the highest row down, each once.
    std::sort(chosen.rbegin(), chosen.rend());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

RowWriter::Outcome RowWriter::askAbout(const wxString& headingFormat, int row, const wxString& message)
{
    // Once the box is ticked, every later failed row of the same command is skipped without
    // asking; runCommand resets autoSkip at the start of each command.
    if (autoSkip)
        return Outcome::skipped;
    bool ticked = false;
    const WriteBackPrompt::RowAnswer answer = prompt.askRowFailed(
        wxString::Format(headingFormat, table.GetRowLabelValue(row)), message, ticked);
    autoSkip = ticked;
    // Commit maps to stop (commit what was written), skip maps to skipped, and every other answer
    // maps to rollBack.
    switch (answer)
    {
    case WriteBackPrompt::RowAnswer::skip:
        return Outcome::skipped;
    case WriteBackPrompt::RowAnswer::commit:
        return Outcome::stop;
    default:
        return Outcome::rollBack;
    }
}

void RowWriter::executeOneRow(IBPP::Statement& statement)
{
    // The savepoint is set again before each row, so rolling back to it undoes only this row. A
    // statement that changed no row, or several, is undone before the throw, so a later skip or
    // commit keeps none of its changes. This needs prepareSavepoints to have run in the current
    // transaction.
    savepoint->Execute();
    statement->Execute();
    const int count = statement->AffectedRows();
    if (count != 1)
    {
        rollbackToSavepoint->Execute();
        throw RowCountError(count);
    }
}

namespace
{
const char savepointSql[] = "SAVEPOINT QUARNELLO_ROW";
const char rollbackToSavepointSql[] = "ROLLBACK TO SAVEPOINT QUARNELLO_ROW";
} // namespace

template <class Row>
bool RowWriter::runCommand(const std::vector<Row>& rows, const std::function<void()>& prepare,
                           const std::function<Outcome(const Row&)>& writeRow,
                           std::vector<Row>& written)
{
    autoSkip = false;
    written.clear();
    try
    {
        TransactionScope scope(DatabaseConnection::getInstance());
        // Statements are prepared inside the transaction; a throw from prepare rolls back like any
        // other failure.
        prepare();
        for (const Row& row : rows)
        {
            const Outcome outcome = writeRow(row);
            // A skipped row is simply not recorded. Stop leaves the loop and commits the rows
            // written so far. RollBack also clears written, so the caller changes nothing in the
            // grid.
            if (outcome == Outcome::written)
                written.push_back(row);
            else if (outcome == Outcome::stop)
                break;
            else if (outcome == Outcome::rollBack)
            {
                scope.rollback();
                written.clear();
                return false;
            }
        }
        // A failing commit throws into the catch below, which also empties written.
        scope.commit();
        return true;
    }
    catch (const std::exception& e)
    {
        // The scope has rolled back by now: nothing is left open behind the box. Once
        // the program ends on a signal, the failure is that end's doing, and its last
        // line says what it did.
        written.clear();
        if (!IBPP::NewCallsStopped())
            prompt.showCommandFailed(e);
        return false;
    }
}

void RowWriter::prepareSavepoints()
{
    DatabaseConnection& connection = DatabaseConnection::getInstance();
    savepoint = prepared(connection, savepointSql);
    rollbackToSavepoint = prepared(connection, rollbackToSavepointSql);
}

int RowWriter::insertRows(const std::vector<int>& rows)
{
    // INSERT uses no savepoint: only an engine error counts as a failed row, and it is asked
    // about.
    const std::vector<int> columns = insertColumns(store);
    IBPP::Statement insert;
    std::vector<int> written;
    runCommand<int>(
        chosenRows(rows, stateBit(RecordState::New)),
        [&] { insert = prepared(DatabaseConnection::getInstance(), insertSql()); },
        [&](const int& row) {
            for (size_t i = 0; i < columns.size(); ++i)
                store.bindCellParameter(row, columns[i], insert, int(i + 1));
            try
            {
                insert->Execute();
            }
            catch (const IBPP::Exception& e)
            {
                if (IBPP::NewCallsStopped())
                    throw;  // refused or cancelled by the program's end, not the row's fault
                return askAbout(_("Insert failed at row %s."), row, engineText(e));
            }
            return Outcome::written;
        },
        written);
    // This runs even after a rollback or a failure: written is empty then, so no row leaves the
    // grid.
    table.deleteRowSet(written);
    return int(written.size());
}

int RowWriter::updateRows(std::vector<RowCells> rows, bool rowPrompt)
{
    // The rows are sorted only by row index, highest first.
    std::sort(rows.begin(), rows.end(),
              [](const RowCells& a, const RowCells& b) { return a.first > b.first; });
    const std::vector<int> keys = keyColumns();
    // The SET list can differ from row to row: one statement per list of columns,
    // prepared when the list first comes up and reused for every row that has it.
    std::map<std::vector<int>, IBPP::Statement> updates;
    std::vector<RowCells> written;
    runCommand<RowCells>(
        rows, [&] { prepareSavepoints(); },
        [&](const RowCells& cells) {
            const int row = cells.first;
            // Only the first listed column is checked for being updatable.
            if (cells.second.empty() || !table.isUpdatableCell(row, cells.second.front()))
                return Outcome::skipped;
            // The first time a column list comes up, operator[] inserts a null statement, which is
            // then prepared. For example, two rows with {1, 3} share one statement, and a row with
            // {2} gets another.
            IBPP::Statement& update = updates[cells.second];
            if (!update)
                update = prepared(DatabaseConnection::getInstance(), updateSql(cells.second));
            int parameter = 0;
            for (int c : cells.second)
                store.bindCellParameter(row, c, update, ++parameter);
            for (int c : keys)
                store.bindCellParameter(row, c, update, ++parameter);
            try
            {
                executeOneRow(update);
            }
            catch (const RowCountError& e)
            {
                return askAbout(_("Update failed at row %s."), row, e.describe());
            }
            catch (const IBPP::Exception& e)
            {
                // Without rowPrompt the error goes on to runCommand's catch, which rolls back the
                // whole command and shows the error.
                if (!rowPrompt || IBPP::NewCallsStopped())
                    throw;
                return askAbout(_("Update failed at row %s."), row, engineText(e));
            }
            return Outcome::written;
        },
        written);
    // Committed: the written cells no longer differ, and a pair without a difference
    // left has been dealt with.
    std::vector<int> leaving;
    for (const RowCells& cells : written)
    {
        const int row = cells.first;
        for (int c : cells.second)
        {
            // Both cells of the pair are cleared: the input row and row + 1, the table row below
            // it.
            store.setCellFlags(row, c, false, false);
            store.setCellFlags(row + 1, c, false, false);
        }
        // The store sets the Identical state once no unignored difference is left in the row; both
        // rows of the pair then leave the grid together.
        if (store.getRowState(row) == stateBit(RecordState::Identical))
        {
            leaving.push_back(row);
            leaving.push_back(row + 1);
        }
    }
    table.deleteRowSet(leaving);
    return int(written.size());
}

int RowWriter::deleteRows(const std::vector<int>& rows)
{
    const std::vector<int> keys = keyColumns();
    IBPP::Statement remove;
    std::vector<int> written;
    runCommand<int>(
        chosenRows(rows, stateBit(RecordState::NotInInputFile)),
        [&] {
            prepareSavepoints();
            remove = prepared(DatabaseConnection::getInstance(), deleteSql());
        },
        [&](const int& row) {
            // Key parameters are numbered from 1 in keyColumns order, matching the WHERE list of
            // deleteSql.
            for (size_t k = 0; k < keys.size(); ++k)
                store.bindCellParameter(row, keys[k], remove, int(k + 1));
            // An engine error (a foreign key, say) ends the whole command.
            try
            {
                executeOneRow(remove);
            }
            catch (const RowCountError& e)
            {
                return askAbout(_("Delete failed at row %s."), row, e.describe());
            }
            return Outcome::written;
        },
        written);
    table.deleteRowSet(written);
    return int(written.size());
}
