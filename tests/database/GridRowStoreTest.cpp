// The buffered rows of a comparison and their store: columns made from a statement,
// numbering, state counts, cell flags, deletion and the display cap.
#include "ProgramDatabase.h"

#include "database/DataGridRowBuffer.h"
#include "database/GridRowStore.h"
#include "database/ResultsetColumnDef.h"
#include "model/NodeData.h"

namespace
{
// Builds a per-row flag set of columns + 1 bits: bit 0 marks the input row of a pair, and bit c +
// 1 stands for cell c. For example, flags(2, {0, 2}) marks an input row whose column 1 is flagged.
BitVector flags(size_t columns, std::initializer_list<size_t> set)
{
    BitVector bits(columns + 1, false);
    for (size_t bit : set)
        bits.set(bit, true);
    return bits;
}

// A two-column row. The default, empty flag sets suit the New and NotInInputFile rows, which carry
// no cell flags.
DataGridRowBuffer* row(RecordState state, const BitVector& differs = BitVector(),
                       const BitVector& ignored = BitVector())
{
    return new DataGridRowBuffer(2, state, differs, ignored);
}

// An input row and its table row, as a comparison adds a different record.
void addPair(GridRowStore& store, std::initializer_list<size_t> differing)
{
    // The differing list counts in bits, so {1} flags column 0. Both rows of the pair share the
    // same cell bits.
    BitVector differs = flags(2, differing);
    // Bit 0 makes the first row the input row. Clearing it before the second add turns the copy
    // into the table row.
    differs.set(0, true);
    store.addRow(row(RecordState::Different, differs, flags(2, {})));
    differs.set(0, false);
    store.addRow(row(RecordState::Different, differs, flags(2, {})));
}

class StoreColumnsTest : public ::testing::Test
{
protected:
    // One table holds every column kind the store maps: texts, text and binary blobs, numeric, the
    // integer widths, date, timestamp, float, octets and boolean.
    StoreColumnsTest()
        : db({"create table t (a varchar(10), b blob sub_type text, c varchar(10), n numeric(9,2),"
              " k integer, big bigint, s smallint, d date, ts timestamp, f float,"
              " bb blob sub_type binary, oc char(4) character set octets, bo boolean)"})
    {
        EXPECT_TRUE(db.connected);
    }
    ProgramDatabase db;
};
} // namespace

TEST_F(StoreColumnsTest, OneDefinitionPerResultColumn)
{
    GridRowStore store;
    NodeData node("x", false, false, "", "", "", ".");
    // Fourteen result columns over a single node: the node list is kept as given, not one entry
    // per column.
    ASSERT_TRUE(store.buildColumns(db.prepare("select a, b, c, n, k, big, s, d, ts, f, bb, oc, bo,"
                                              " k as renamed from t"),
                                   {&node}));
    ASSERT_EQ(14, store.getColumnCount());
    EXPECT_EQ(1u, store.getColumnNodes().size());

    auto* a = dynamic_cast<const StringColumnDef*>(&store.getColumnDef(0));
    auto* b = dynamic_cast<const BlobColumnDef*>(&store.getColumnDef(1));
    auto* c = dynamic_cast<const StringColumnDef*>(&store.getColumnDef(2));
    ASSERT_TRUE(a && b && c);
    // A blob between two texts takes the middle text slot.
    EXPECT_EQ(0u, a->getListIndex());
    EXPECT_EQ(1u, b->getListIndex());
    EXPECT_EQ(2u, c->getListIndex());
    EXPECT_TRUE(b->isTextBlob());
    EXPECT_TRUE(store.isBlobColumn(1));
    EXPECT_FALSE(store.isBlobColumn(0));

    // NUMERIC(9,2) is kept as the stored integer with its scale, exactly.
    auto* n = dynamic_cast<const NumericColumnDef*>(&store.getColumnDef(3));
    ASSERT_TRUE(n);
    // NUMERIC(9,2) takes eight bytes at offset 0, so the fixed area starts with it.
    EXPECT_EQ(2, n->getScale());
    EXPECT_EQ(8u, n->getByteSize());
    EXPECT_EQ(0u, n->getOffset());

    struct Expected
    {
        int column;
        unsigned offset;
        bool numeric;
    } fixed[] = {{4, 8, true}, {5, 12, true}, {6, 20, true}, {7, 24, false}, {8, 28, false},
                 {9, 36, true}};
    for (const Expected& e : fixed)
    {
        auto* def = dynamic_cast<const FixedSizeColumnDef*>(&store.getColumnDef(e.column));
        ASSERT_TRUE(def) << e.column;
        EXPECT_EQ(e.offset, def->getOffset()) << e.column;
        // Integers and float count as numeric. Date and timestamp do not, although they live in
        // the same fixed area.
        EXPECT_EQ(e.numeric, store.isColumnNumeric(e.column)) << e.column;
    }
    EXPECT_TRUE(dynamic_cast<const IntegerColumnDef*>(&store.getColumnDef(4)));
    EXPECT_TRUE(dynamic_cast<const Int64ColumnDef*>(&store.getColumnDef(5)));
    EXPECT_TRUE(dynamic_cast<const IntegerColumnDef*>(&store.getColumnDef(6)));
    EXPECT_TRUE(dynamic_cast<const DateColumnDef*>(&store.getColumnDef(7)));
    EXPECT_TRUE(dynamic_cast<const TimestampColumnDef*>(&store.getColumnDef(8)));
    EXPECT_TRUE(dynamic_cast<const FloatColumnDef*>(&store.getColumnDef(9)));

    auto* bb = dynamic_cast<const BlobColumnDef*>(&store.getColumnDef(10));
    ASSERT_TRUE(bb);
    EXPECT_FALSE(bb->isTextBlob());
    EXPECT_EQ(3u, bb->getListIndex());
    auto* oc = dynamic_cast<const StringColumnDef*>(&store.getColumnDef(11));
    ASSERT_TRUE(oc);
    EXPECT_TRUE(oc->isOctets());
    EXPECT_FALSE(a->isOctets());
    auto* bo = dynamic_cast<const BooleanColumnDef*>(&store.getColumnDef(12));
    ASSERT_TRUE(bo);
    // The binary kinds keep a four-byte mark of a value made from input text.
    EXPECT_EQ(40u + 4 + 4, bo->getOffset());
    EXPECT_FALSE(store.isColumnNumeric(12));

    // Names come back as the engine reports them: upper case, and the alias for a renamed column.
    EXPECT_EQ("A", store.getColumnName(0));
    EXPECT_EQ("RENAMED", store.getColumnName(13));
    // Index 14 equals the column count, so it yields an empty name and is not numeric.
    EXPECT_EQ("", store.getColumnName(14));
    EXPECT_FALSE(store.isColumnNumeric(14));
}

TEST_F(StoreColumnsTest, RowsFromAStatementKeepTheirNullCells)
{
    db.execute("insert into t (a, k) values ('x', 5)");
    GridRowStore store;
    store.buildColumns(db.prepare("select a, c, k, d from t"), {});
    IBPP::Statement st = db.fetchFirst("select a, c, k, d from t");
    // Only a and k were inserted, so c and d arrive null.
    store.addRowFromStatement(st, wxConvUTF8, RecordState::NotInInputFile);
    ASSERT_EQ(1, store.getRowCount());
    // A NotInInputFile row reports state 8. The first row added gets record number 1.
    EXPECT_EQ(8, store.getRowState(0));
    EXPECT_EQ("1", store.getRowLabel(0));
    EXPECT_EQ("x", store.getCellText(0, 0));
    EXPECT_FALSE(store.isCellNull(0, 0));
    EXPECT_TRUE(store.isCellNull(0, 1));
    EXPECT_EQ("", store.getCellText(0, 1));
    EXPECT_EQ("5", store.getCellText(0, 2));
    EXPECT_TRUE(store.isCellNull(0, 3));
    // A null date leaves no bytes to format, so its text is empty rather than a default date.
    EXPECT_EQ("", store.getCellText(0, 3)) << "nothing stored for a null date";
    // Column 4 and row 1 are past the ends: both give empty text. A missing row's cell does not
    // count as null.
    EXPECT_EQ("", store.getCellText(0, 4));
    EXPECT_EQ("", store.getCellText(1, 0));
    EXPECT_FALSE(store.isCellNull(1, 1));
}

TEST_F(StoreColumnsTest, CellsAreBoundAsParametersOrNull)
{
    db.execute("insert into t (a, k) values ('x', 5)");
    GridRowStore store;
    store.buildColumns(db.prepare("select a, c, k from t"), {});
    store.addRowFromStatement(db.fetchFirst("select a, c, k from t"), wxConvUTF8,
                              RecordState::NotInInputFile);
    IBPP::Statement insert = db.prepare("insert into t (a, c, k) values (?, ?, ?)");
    // Parameters are numbered from 1, so column c binds to parameter c + 1. The null cell c binds
    // as SQL null.
    for (int c = 0; c < 3; ++c)
        store.bindCellParameter(0, c, insert, c + 1);
    insert->Execute();
    IBPP::Statement count = db.fetchFirst("select count(*) from t where a = 'x' and c is null and k = 5");
    int32_t n = 0;
    count->Get(1, n);
    // The original row plus its copy: the bound null matched "c is null", and a and k kept their
    // values.
    EXPECT_EQ(2, n);
}

TEST_F(StoreColumnsTest, CellFlagsDescribeTheRowAndTheCell)
{
    GridRowStore store;
    store.buildColumns(db.prepare("select a, k from t"), {});
    // Row 0 is the input row with column 1 differing. Column 0 is ignored.
    BitVector differs = flags(2, {0, 2}), ignored = flags(2, {1});
    auto* input = new DataGridRowBuffer(2, RecordState::Different, differs, ignored);
    // Column k is the first fixed-size column, so its value sits at offset 0. Clearing its null
    // bit lets cell (0,1) report a value.
    input->setNull(1, false);
    input->setInt32(0, 5);
    store.addRow(input);
    // Without bit 0 the second row becomes the table row of the pair, keeping the same cell bits.
    differs.set(0, false);
    store.addRow(new DataGridRowBuffer(2, RecordState::Different, differs, ignored));
    store.addRow(new DataGridRowBuffer(2, RecordState::New));

    using G = GridRowStore;
    // One bool per flag, indexed by the store's flag constants. getCellFlags fills all of them for
    // a cell in range.
    bool cell[G::cellFlagCount] = {};
    ASSERT_TRUE(store.getCellFlags(0, 1, cell));
    EXPECT_FALSE(cell[G::cfNull]);
    EXPECT_TRUE(cell[G::cfNumeric]);
    EXPECT_FALSE(cell[G::cfNew] || cell[G::cfNotInInputFile] || cell[G::cfIdentical]);
    EXPECT_TRUE(cell[G::cfDifferent]);
    EXPECT_TRUE(cell[G::cfInputRowOfPair]);
    EXPECT_TRUE(cell[G::cfDiffers]);
    EXPECT_FALSE(cell[G::cfIgnored]);

    ASSERT_TRUE(store.getCellFlags(1, 0, cell));
    EXPECT_TRUE(cell[G::cfNull]);
    EXPECT_FALSE(cell[G::cfNumeric]);
    EXPECT_FALSE(cell[G::cfInputRowOfPair]);
    EXPECT_FALSE(cell[G::cfDiffers]);
    EXPECT_TRUE(cell[G::cfIgnored]);

    ASSERT_TRUE(store.getCellFlags(2, 0, cell));
    EXPECT_TRUE(cell[G::cfNew]);
    EXPECT_FALSE(cell[G::cfDiffers]) << "a new row carries no cell flags";

    // Column 2 equals the column count and row 3 equals the row count. Both are refused.
    EXPECT_FALSE(store.getCellFlags(0, 2, cell)) << "column index equal to the column count";
    EXPECT_FALSE(store.getCellFlags(3, 0, cell));

    // Clearing row 0's only difference makes it identical (2). Its partner keeps state 4, so a
    // pair's rows change state one by one.
    store.setCellFlags(0, 1, false, false);
    EXPECT_EQ(2, store.getRowState(0));
    EXPECT_EQ(4, store.getRowState(1));
}

TEST(GridRowStore, NumbersRowsAndLabelsOnlyTheInputRowOfAPair)
{
    GridRowStore store;
    store.addRow(row(RecordState::New));
    addPair(store, {1});
    store.addRow(row(RecordState::NotInInputFile));
    ASSERT_EQ(4, store.getRowCount());
    EXPECT_EQ("1", store.getRowLabel(0));
    EXPECT_EQ("2", store.getRowLabel(1));
    EXPECT_EQ("", store.getRowLabel(2)) << "the table row of the pair";
    // The table row takes no number of its own. The NotInInputFile row after it is therefore
    // number 3.
    EXPECT_EQ(2, store.getRow(2).getRecordNumber()) << "shares the input row's number";
    EXPECT_EQ("3", store.getRowLabel(3));
    // Rows past either end give an empty label and state 0.
    EXPECT_EQ("", store.getRowLabel(4));
    EXPECT_EQ("", store.getRowLabel(-1));
    EXPECT_EQ(0, store.getRowState(4));

    // Numbering restarts at 1 for rows added afterwards. Rows already stored keep their numbers.
    store.resetRecordNumbers();
    store.addRow(row(RecordState::New));
    EXPECT_EQ("1", store.getRowLabel(4));
    EXPECT_EQ("3", store.getRowLabel(3)) << "rows keep their numbers";
}

TEST(GridRowStore, CountsRowsPerState)
{
    GridRowStore store;
    store.addRow(row(RecordState::New));
    store.addRow(row(RecordState::New));
    // An identical row carrying bit 0 counts once under Identical. The pair adds two rows to
    // Different.
    store.addRow(row(RecordState::Identical, flags(2, {0}), flags(2, {})));
    addPair(store, {2});
    store.addRow(row(RecordState::NotInInputFile));
    EXPECT_EQ(2, store.getStateCount(RecordState::New));
    EXPECT_EQ(1, store.getStateCount(RecordState::Identical));
    EXPECT_EQ(2, store.getStateCount(RecordState::Different));
    EXPECT_EQ(1, store.getStateCount(RecordState::NotInInputFile));

    // clear empties the rows, zeroes every state count and restarts numbering, so the next row is
    // labelled 1 again.
    store.clear();
    EXPECT_EQ(0, store.getRowCount());
    for (RecordState s : {RecordState::New, RecordState::Identical, RecordState::Different,
                          RecordState::NotInInputFile})
        EXPECT_EQ(0, store.getStateCount(s));
    store.addRow(row(RecordState::New));
    EXPECT_EQ("1", store.getRowLabel(0));
}

TEST(GridRowStore, ClearingTheLastDifferenceMakesTheRowIdentical)
{
    GridRowStore store;
    addPair(store, {1, 2});
    // addPair {1, 2} flags columns 0 and 1. Clearing column 0 leaves column 1, so the row stays
    // different (4).
    store.setCellFlags(0, 0, false, false);
    EXPECT_EQ(4, store.getRowState(0)) << "column 1 still differs";
    // An ignored difference does not count.
    store.setCellFlags(0, 1, true, true);
    EXPECT_EQ(2, store.getRowState(0));
    // Counts stay with the state a row was added under, not its current state.
    EXPECT_EQ(2, store.getStateCount(RecordState::Different)) << "counted as added";

    bool ignored = false;
    EXPECT_TRUE(store.getRow(0).getCellFlags(1, ignored));
    EXPECT_TRUE(ignored);
    EXPECT_TRUE(store.getRow(0).isInputRowOfPair());

    // Deleting the pair brings the different count down by both rows.
    ASSERT_TRUE(store.deleteRows(0, 2));
    EXPECT_EQ(0, store.getStateCount(RecordState::Different));
    EXPECT_EQ(0, store.getStateCount(RecordState::Identical));
}

TEST(GridRowStore, DeletingRowsLowersTheCountTheyWereAddedUnder)
{
    GridRowStore store;
    store.addRow(row(RecordState::New));
    store.addRow(row(RecordState::Identical, flags(2, {0}), flags(2, {})));
    addPair(store, {1});
    store.addRow(row(RecordState::NotInInputFile));

    // Row 1 was added as Identical. Only that count drops, and later rows shift down one index.
    ASSERT_TRUE(store.deleteRows(1, 1));
    EXPECT_EQ(0, store.getStateCount(RecordState::Identical));
    EXPECT_EQ(2, store.getStateCount(RecordState::Different)) << "an identical row is no different row";
    ASSERT_EQ(4, store.getRowCount());
    EXPECT_EQ(4, store.getRowState(1)) << "the rows after it close up";

    // With four rows, a start at index 4 or a range reaching past the end is refused and deletes
    // nothing.
    EXPECT_FALSE(store.deleteRows(4, 1)) << "first row at the end";
    EXPECT_FALSE(store.deleteRows(3, 2)) << "past the end";
    EXPECT_EQ(4, store.getRowCount());
    ASSERT_TRUE(store.deleteRows(0, 4));
    EXPECT_EQ(0, store.getStateCount(RecordState::New));
    EXPECT_EQ(0, store.getStateCount(RecordState::Different));
    EXPECT_EQ(0, store.getStateCount(RecordState::NotInInputFile));
    // An empty range succeeds even on an empty store.
    EXPECT_TRUE(store.deleteRows(0, 0)) << "nothing to delete from an empty store";
}

TEST(GridRowStore, CellFlagsOutOfRangeWriteNothing)
{
    GridRowStore store;
    store.addRow(row(RecordState::New));
    bool cell[GridRowStore::cellFlagCount];
    std::fill(std::begin(cell), std::end(cell), true);
    // With no columns built, every cell index is out of range. The flag array keeps the true
    // values it was filled with.
    EXPECT_FALSE(store.getCellFlags(0, 0, cell)) << "the store has no column";
    EXPECT_FALSE(store.getCellFlags(1, 0, cell));
    for (bool f : cell)
        EXPECT_TRUE(f);
}

TEST(GridRowStore, TheCapLimitsTheReportedRowCount)
{
    // The cap shows at most 100 rows. It changes only the reported count, and turning it off
    // reports every stored row.
    for (auto [rows, shown] : {std::pair{101, 100}, {100, 100}, {5, 5}})
    {
        GridRowStore store;
        for (int i = 0; i < rows; ++i)
            store.addRow(row(RecordState::New));
        store.setRowCap(true);
        EXPECT_EQ(shown, store.getRowCount()) << rows;
        store.setRowCap(false);
        EXPECT_EQ(rows, store.getRowCount());
    }
}

TEST(DataGridRowBuffer, ValuesGrowTheFixedAreaAndListsOnDemand)
{
    DataGridRowBuffer r(3, RecordState::New);
    int32_t i = 0;
    // The fixed area starts empty, so any read fails until a write grows it.
    EXPECT_FALSE(r.getInt32(0, i));
    // Writing a double at 8 grows the area to 16 bytes, zero-filled. An int at 0 now reads 0.
    r.setDouble(8, 2.5);
    EXPECT_TRUE(r.getInt32(0, i));
    EXPECT_EQ(0, i) << "new bytes are 0";
    double d = 0;
    EXPECT_TRUE(r.getDouble(8, d));
    EXPECT_EQ(2.5, d);
    int64_t big = 0;
    // An int64 at 12 would need bytes up to 19, past the area's end at 16.
    EXPECT_FALSE(r.getInt64(12, big));

    EXPECT_EQ("", r.getString(4));
    // Setting list slot 2 grows the list, and the slots before it read empty. A blob slot never
    // set gives no blob.
    r.setString(2, "abc");
    EXPECT_EQ("", r.getString(0));
    EXPECT_EQ("abc", r.getString(2));
    EXPECT_FALSE(r.getBlob(0));

    for (size_t c = 0; c < 3; ++c)
        EXPECT_TRUE(r.isNull(c)) << "every cell starts null";
    r.setNull(1, false);
    EXPECT_FALSE(r.isNull(1));
    // Index 7 is past the three columns. The write is ignored, and the read reports not null.
    r.setNull(7, false);
    EXPECT_FALSE(r.isNull(7)) << "beyond the columns: not null, and ignored";
}

TEST(DataGridRowBuffer, FlagsOfWideRows)
{
    // More columns than one machine word of bits.
    const size_t columns = 150;
    // 151 bits span more than one 64-bit word. The column bits at 140 and 77 stand for columns 139
    // and 76.
    BitVector differs(columns + 1, false), ignored(columns + 1, false);
    differs.set(0, true);
    differs.set(140, true);
    ignored.set(77, true);
    DataGridRowBuffer r(columns, RecordState::Different, differs, ignored);
    bool isIgnored = false;
    EXPECT_TRUE(r.getCellFlags(139, isIgnored));
    EXPECT_FALSE(isIgnored);
    // Column 76 does not differ, so the call returns false, yet it still reports the cell as
    // ignored.
    EXPECT_FALSE(r.getCellFlags(76, isIgnored));
    EXPECT_TRUE(isIgnored);
    EXPECT_TRUE(r.isInputRowOfPair());
    // Only the last column's null bit changes. Its neighbour 148 stays null.
    EXPECT_TRUE(r.isNull(149));
    r.setNull(149, false);
    EXPECT_FALSE(r.isNull(149));
    EXPECT_TRUE(r.isNull(148));

    BitVector copy(differs);
    differs.set(140, false);
    EXPECT_TRUE(copy.get(140)) << "copies are independent";
    BitVector moved(std::move(copy));
    EXPECT_TRUE(moved.get(140));

    // Column 139 was the only difference, so clearing it makes the row identical.
    r.setCellFlags(139, false, false);
    EXPECT_TRUE(r.isIdentical());
}

TEST(GridRowStore, ATableRowWhoseDifferencesAreClearedShowsItsNumber)
{
    GridRowStore store;
    store.addRow(row(RecordState::New));
    // Bits 1 and 2 flag columns 0 and 1. Row 2 is the table row of the pair and has no label.
    addPair(store, {1, 2});  // columns 0 and 1 differ
    ASSERT_EQ("", store.getRowLabel(2));
    // Clearing one of two differences leaves it the table row of a different pair.
    store.setCellFlags(2, 0, false, false);
    EXPECT_EQ("", store.getRowLabel(2));
    // Once identical, it is a row of its own and shows the number it shares.
    store.setCellFlags(2, 1, false, false);
    // Once identical, the row stands alone and shows the record number it shares with its input
    // row.
    ASSERT_EQ(2, store.getRowState(2));
    EXPECT_EQ("2", store.getRowLabel(2));
    EXPECT_EQ("2", store.getRowLabel(1)) << "the input row is still labelled";
}
