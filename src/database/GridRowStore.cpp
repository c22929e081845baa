/*
 * Keeps the rows of one compared table along with one column definition per result column, and
 * counts those rows per record state. buildColumns must run first: it lays the definitions out,
 * giving each fixed-size column a byte offset and each text or blob column a string slot (and a
 * blob slot). Every later fetch, display, comparison and bind goes through those positions. Rows
 * come in through addRow or addRowFromStatement, which number them and raise the counter of their
 * state. deleteRows and deleteRowSet take rows out and lower the counter each row was added under.
 * Cell access is passed to the column's definition, and the null bit of each cell is kept in the
 * row buffer.
 */
#include "database/GridRowStore.h"

#include <cstdint>
#include <cstring>

#include "database/ResultsetColumnDef.h"
#include "database/TextConversion.h"

GridRowStore::GridRowStore() = default;

GridRowStore::~GridRowStore()
{
    clear();
}

namespace
{
// Statement column n counts from 1. The title is the column's alias when the query gives a
// non-empty one, else its name, and empty when neither text exists.
wxString columnTitle(const IBPP::Statement& statement, int n)
{
    const char* alias = statement->ColumnAlias(n);
    const char* text = (alias && *alias) ? alias : statement->ColumnName(n);
    return text ? toWxString(text, std::strlen(text)) : wxString();
}

// The definition of one result column, placed at the running offset and indexes.
std::unique_ptr<ResultsetColumnDef> makeColumnDef(const IBPP::Statement& statement, int n,
                                                  unsigned offset, unsigned& stringIndex,
                                                  unsigned& blobIndex)
{
    const wxString name = columnTitle(statement, n);
    // A type the layer does not offer is shown as a placeholder.
    if (!statement->ColumnTypeKnown(n))
        return std::make_unique<DummyColumnDef>(name);
    const IBPP::SDT type = statement->ColumnType(n);
    const int scale = statement->ColumnScale(n);
    // NUMERIC and DECIMAL: the stored integer with its scale, exactly.
    if (scale > 0 && type == IBPP::sdSmallint)
        return std::make_unique<NumericColumnDef>(name, offset, int16_t(scale), INT16_MIN, INT16_MAX);
    // The integer limits passed along are those of the stored type, so a scaled SMALLINT refuses
    // values whose stored integer leaves the 16-bit range.
    if (scale > 0 && type == IBPP::sdInteger)
        return std::make_unique<NumericColumnDef>(name, offset, int16_t(scale), INT32_MIN, INT32_MAX);
    if (scale > 0 && type == IBPP::sdLargeint)
        return std::make_unique<NumericColumnDef>(name, offset, int16_t(scale), INT64_MIN, INT64_MAX);
    // Any other type with a positive scale is read as a double shown with that many decimals.
    // Blobs and arrays fall through to the switch.
    if (scale > 0 && type != IBPP::sdBlob && type != IBPP::sdArray)
        return std::make_unique<DoubleColumnDef>(name, offset, int16_t(scale));
    // CHAR other than OCTETS, shown without the engine's padding.
    if (type == IBPP::sdString && statement->ColumnFixedLength(n) && statement->ColumnSubtype(n) != 1)
        return std::make_unique<CharColumnDef>(name, stringIndex++);
    // Each fixed-size definition takes the running offset, and buildColumns adds the definition's
    // size to that offset. String and blob values go in per-row slots numbered by stringIndex
    // instead. SMALLINT uses the 32-bit integer definition with 16-bit limits, so input outside
    // that range is refused.
    switch (type)
    {
    case IBPP::sdSmallint:
        return std::make_unique<IntegerColumnDef>(name, offset, INT16_MIN, INT16_MAX);
    case IBPP::sdInteger:
        return std::make_unique<IntegerColumnDef>(name, offset);
    case IBPP::sdLargeint:
        return std::make_unique<Int64ColumnDef>(name, offset);
    case IBPP::sdFloat:
        return std::make_unique<FloatColumnDef>(name, offset);
    case IBPP::sdDouble:
        return std::make_unique<DoubleColumnDef>(name, offset, int16_t(0));
    case IBPP::sdDate:
        return std::make_unique<DateColumnDef>(name, offset);
    case IBPP::sdTime:
        return std::make_unique<TimeColumnDef>(name, offset);
    case IBPP::sdTimestamp:
        return std::make_unique<TimestampColumnDef>(name, offset);
    case IBPP::sdBoolean:
        return std::make_unique<BooleanColumnDef>(name, offset);
    case IBPP::sdString:
        // Sub type of a character column: its character set; 1 is OCTETS.
        return std::make_unique<StringColumnDef>(name, stringIndex++, statement->ColumnSubtype(n) == 1,
                                                 offset);
    // A blob takes a string slot for its bytes and a blob slot for a handle not yet read, so both
    // counters move on. Example: columns VARCHAR, BLOB, CHAR get string slots 0, 1 and 2, and the
    // BLOB gets blob slot 0.
    case IBPP::sdBlob:
    {
        auto def = std::make_unique<BlobColumnDef>(name, stringIndex, blobIndex,
                                                   statement->ColumnSubtype(n) == 1, offset);
        ++stringIndex;
        ++blobIndex;
        return def;
    }
    // Arrays and any type not listed get a placeholder built with neither an offset nor a slot.
    default:
        return std::make_unique<DummyColumnDef>(name);
    }
}
} // namespace

bool GridRowStore::buildColumns(const IBPP::Statement& statement, const std::vector<NodeData*>& nodes)
{
    // The nodes are stored before clear, and clear leaves them alone, so they outlive the reset of
    // rows, definitions and counters.
    columnNodes = nodes;
    clear();
    const int count = statement->Columns();
    columns.reserve(size_t(count));
    unsigned offset = 0, stringIndex = 0, blobIndex = 0;
    for (int n = 1; n <= count; ++n)
    {
        // Statement column n becomes definition n - 1. Offsets grow by each definition's byte
        // size, so the fixed values of a row lie end to end in column order.
        columns.push_back(makeColumnDef(statement, n, offset, stringIndex, blobIndex));
        offset += columns.back()->getByteSize();
    }
    // The total of every definition's byte size. The method returns true in every case.
    rowBytes = offset;
    return true;
}

void GridRowStore::addRow(DataGridRowBuffer* row)
{
    // The store takes ownership of the raw pointer through unique_ptr, so the caller must not
    // delete the row.
    addRow(std::unique_ptr<DataGridRowBuffer>(row));
}

void GridRowStore::addRow(std::unique_ptr<DataGridRowBuffer> row)
{
    // The vector doubles as it grows: adding stays cheap for millions of rows.
    rows.push_back(std::move(row));
    // The reference is taken from the vector after the push, because row itself is empty once
    // moved.
    DataGridRowBuffer& added = *rows.back();
    // The table row of a comparison shares the number of the input row before it.
    if (!added.isTableRowOfPair())
        ++recordCounter;
    // Example: input rows get 4 and 5, and the table row paired with row 5 also gets 5;
    // getRowLabel then shows no label for that table row.
    added.setRecordNumber(recordCounter);
    // The state at counting time is kept apart from the state the row may change to later, so a
    // deletion lowers the counter that was raised here.
    added.setCountedState(added.getState());
    // A value that is none of the four states is numbered but counted nowhere.
    if (int32_t* counter = counterOf(added.getState()))
        ++*counter;
}

std::unique_ptr<DataGridRowBuffer> GridRowStore::makeRowFromStatement(
    const IBPP::Statement& statement, const wxMBConv& converter, RecordState state,
    const BitVector& differs, const BitVector& ignored) const
{
    // The loop walks from the last column to the first and sets every null bit. Statement index n
    // maps to row column n - 1. Only non-null cells reach the definition's fetch, so a null cell
    // keeps whatever the new buffer held.
    auto row = std::make_unique<DataGridRowBuffer>(columns.size(), state, differs, ignored);
    for (int n = int(columns.size()); n >= 1; --n)
    {
        const bool null = statement->IsNull(n);
        row->setNull(size_t(n - 1), null);
        if (!null)
            columns[size_t(n - 1)]->fetch(*row, n, statement, converter);
    }
    return row;
}

void GridRowStore::addRowFromStatement(const IBPP::Statement& statement, const wxMBConv& converter,
                                       RecordState state, const BitVector& differs,
                                       const BitVector& ignored)
{
    // The row is built in full before it is added. A fetch that throws therefore leaves the store,
    // its numbering and its counters unchanged.
    addRow(makeRowFromStatement(statement, converter, state, differs, ignored));
}

wxString GridRowStore::getColumnName(int column) const
{
    return validColumn(column) ? columns[size_t(column)]->getName() : wxString();
}

bool GridRowStore::isColumnNumeric(int column) const
{
    return validColumn(column) && columns[size_t(column)]->isNumeric();
}

bool GridRowStore::isBlobColumn(int column) const
{
    // No range check is made, so the index must be valid. A column counts as a blob only when its
    // definition is a BlobColumnDef.
    return dynamic_cast<const BlobColumnDef*>(columns[size_t(column)].get()) != nullptr;
}

int GridRowStore::getRowCount() const
{
    const int count = int(rows.size());
    // With the cap on, views see only the first 100 rows, while every row stays stored and
    // counted. Example: 250 rows show as 100, and 40 rows show as 40.
    return rowCap && count > 100 ? 100 : count;
}

uint8_t GridRowStore::getRowState(int row) const
{
    return validRow(row) ? stateBit(rows[size_t(row)]->getState()) : 0;
}

wxString GridRowStore::getRowLabel(int row) const
{
    // A pair's table row carries its input row's number, so leaving its label empty shows each
    // record number once.
    if (!validRow(row) || rows[size_t(row)]->isTableRowOfPair())
        return wxString();
    return wxString::Format("%d", rows[size_t(row)]->getRecordNumber());
}

wxString GridRowStore::getCellText(int row, int column)
{
    if (!validRow(row) || !validColumn(column))
        return wxString();
    // The definition's text is returned whatever the null bit says; callers that show null cells
    // differently check isCellNull first.
    return columns[size_t(column)]->toText(*rows[size_t(row)]);
}

bool GridRowStore::isCellNull(int row, int column) const
{
    return validRow(row) && validColumn(column) && rows[size_t(row)]->isNull(size_t(column));
}

bool GridRowStore::getCellFlags(int row, int column, bool* flags) const
{
    if (!validRow(row) || !validColumn(column))
        return false;
    const DataGridRowBuffer& r = *rows[size_t(row)];
    flags[cfNull] = r.isNull(size_t(column));
    flags[cfNumeric] = columns[size_t(column)]->isNumeric();
    flags[cfNew] = r.isNew();
    flags[cfNotInInputFile] = r.isNotInInputFile();
    flags[cfIdentical] = r.isIdentical();
    flags[cfDifferent] = r.isDifferent();
    flags[cfInputRowOfPair] = r.isInputRowOfPair();
    // The row reports through its return value whether the cell differs, and writes the cell's
    // ignored flag into flags[cfIgnored] through the reference.
    flags[cfDiffers] = r.getCellFlags(size_t(column), flags[cfIgnored]);
    return true;
}

void GridRowStore::setCellFlags(int row, int column, bool differs, bool ignored)
{
    rows[size_t(row)]->setCellFlags(size_t(column), differs, ignored);
}

void GridRowStore::bindCellParameter(int row, int column, const IBPP::Statement& statement,
                                     int parameter)
{
    DataGridRowBuffer& r = *rows[size_t(row)];
    // A null cell is bound as NULL without calling the definition, so the definition's bind only
    // sees stored values.
    if (r.isNull(size_t(column)))
        statement->SetNull(parameter);
    else
        columns[size_t(column)]->bind(r, parameter, statement);
}

// Each of the four record states has its own counter; addRow, deleteRows and deleteRowSet all find
// it here.
int32_t* GridRowStore::counterOf(RecordState state)
{
    switch (state)
    {
    case RecordState::New:
        return &newCount;
    case RecordState::Identical:
        return &identicalCount;
    case RecordState::Different:
        return &differentCount;
    case RecordState::NotInInputFile:
        return &notInInputFileCount;
    }
    // Reached only for a value of RecordState outside the four cases.
    return nullptr;
}

int GridRowStore::getStateCount(RecordState state) const
{
    // The cast lets this const reader reuse the one mapping; the counter is only read, never
    // changed.
    const int32_t* counter = const_cast<GridRowStore*>(this)->counterOf(state);
    return counter ? *counter : 0;
}

bool GridRowStore::deleteRows(int first, int count)
{
    // first may be 0 on an empty store, so deleteRows(0, 0) returns true and changes nothing.
    // Otherwise first must name an existing row, and first + count may reach but not pass the row
    // count.
    if (first < 0 || count < 0 || (first > 0 && size_t(first) >= rows.size())
        || size_t(first) + size_t(count) > rows.size())
        return false;
    // A row leaves the count it was added under: a different row whose last difference
    // was cleared still counts as different until it is deleted.
    for (int i = first; i < first + count; ++i)
        if (int32_t* counter = counterOf(rows[size_t(i)]->getCountedState()))
            --*counter;
    // Erasing shifts the later rows down, so any index past the range falls by count.
    rows.erase(rows.begin() + first, rows.begin() + first + count);
    return true;
}

bool GridRowStore::deleteRowSet(const std::vector<int>& ascendingRows)
{
    if (ascendingRows.empty())
        return true;
    // For an ascending list, checking only the first and last entries covers every entry.
    if (ascendingRows.front() < 0 || size_t(ascendingRows.back()) >= rows.size())
        return false;
    // kept is the write position and next points at the next index to drop. Rows before the first
    // dropped index are never touched. Example: six rows with {1, 3} dropped: rows 2, 4 and 5 move
    // to positions 1, 2 and 3, and the vector shrinks to four.
    size_t next = 0, kept = size_t(ascendingRows.front());
    for (size_t i = kept; i < rows.size(); ++i)
    {
        if (next < ascendingRows.size() && size_t(ascendingRows[next]) == i)
        {
            ++next;
            // The counter lowered is that of the state counted at addRow, as in deleteRows.
            if (int32_t* counter = counterOf(rows[i]->getCountedState()))
                --*counter;
            continue;
        }
        // Each move leaves an empty pointer behind; the resize below drops those emptied entries
        // at the tail.
        rows[kept++] = std::move(rows[i]);
    }
    rows.resize(kept);
    return true;
}

void GridRowStore::clear()
{
    // rowCap and columnNodes keep their values. Numbering starts again, so the next counted row is
    // number 1.
    rows.clear();
    columns.clear();
    rowBytes = 0;
    recordCounter = 0;
    newCount = identicalCount = differentCount = notInInputFileCount = 0;
    unknownRowsCount = 0;
}

void GridRowStore::resetRecordNumbers(bool)
{
    // Only the numbering restarts: rows already stored keep their numbers, and the state counters
    // stay as they are.
    recordCounter = 0;
}
