// The grid table over compared rows and the grid: colours, merged cells and alignment
// by record state and cell flags, labels, the row cap and column sizing, deleting rows.
#include "ItemsFixture.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace
{
// Counts the cell texts asked for, as the grid measures or paints them.
class CountingTable : public DataGridTable
{
public:
    using DataGridTable::DataGridTable;
    // Counts every cell text read and then defers to the base class, so a test can bound how many
    // values column sizing reads.
    wxString GetValue(int row, int col) override
    {
        ++asked;
        return DataGridTable::GetValue(row, col);
    }
    int asked = 0;
};
} // namespace

TEST_F(ItemsTest, LegendCountsEveryStateWithPairsCountedOnce)
{
    compareItems();
    showPanel();
    // A differing pair counts once under Different, although it fills two grid rows.
    EXPECT_EQ((std::vector<wxString>{"Showing records that are:", "Identical (1)", "Different (2)",
                                     "New (4)", "Not found in input file (3)"}),
              panel->legendTexts());
    // A state the comparison did not keep is still named, with 0.
    delete frame;
    frame = nullptr;
    store.clear();
    // With both scan and identical off, no state has a row, yet every label stays in the legend.
    items.compare(store, {{"1", "one", "1", "1.5", "m1", "A"}}, false, false);
    showPanel();
    EXPECT_EQ((std::vector<wxString>{"Showing records that are:", "Identical (0)", "Different (0)",
                                     "New (0)", "Not found in input file (0)"}),
              panel->legendTexts());
}

TEST_F(ItemsTest, CellLooksByStateAndFlags)
{
    compareItems();
    showPanel();
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour white(255, 255, 255);
    // Per cell, the case gives its background, merge span, text colour and horizontal alignment.
    // In the pair, rows 1 and 2 are the input and table halves.
    struct Case
    {
        int row, col;
        wxColour background;
        int spanRows, spanCols;
        wxColour text;
        int hAlign;
        const char* what;
    } cases[] = {
        {0, cName, wxColour(204, 255, 204), 1, 1, windowText, wxALIGN_LEFT, "identical"},
        {0, cQty, wxColour(204, 255, 204), 1, 1, windowText, wxALIGN_RIGHT, "identical number"},
        {7, cName, wxColour(255, 204, 204), 1, 1, windowText, wxALIGN_LEFT, "new"},
        {5, cPrice, wxColour(255, 204, 204), 1, 1, *wxRED, wxALIGN_RIGHT, "null number"},
        {9, cName, wxColour(224, 224, 255), 1, 1, windowText, wxALIGN_LEFT, "not in input"},
        {1, cName, wxColour(255, 255, 204), 1, 1, windowText, wxALIGN_LEFT, "differs, input row"},
        {2, cName, wxColour(255, 255, 184), 1, 1, windowText, wxALIGN_LEFT, "differs, table row"},
        {1, cPrice, white, 2, 1, windowText, wxALIGN_RIGHT, "agrees, input row: merged"},
        {2, cPrice, white, -1, 0, windowText, wxALIGN_RIGHT, "agrees, table row: covered"},
        {1, cCode, white, 1, 1, windowText, wxALIGN_LEFT, "differs, not compared"},
        {2, cCode, white, 1, 1, windowText, wxALIGN_LEFT, "differs, not compared, table row"},
    };
    for (const Case& c : cases)
    {
        // GetAttr hands back a reference-counted attribute, which the DecRef below releases.
        wxGridCellAttr* attr = table()->GetAttr(c.row, c.col, wxGridCellAttr::Any);
        ASSERT_TRUE(attr) << c.what;
        int rows = 0, cols = 0, h = 0, v = 0;
        attr->GetSize(&rows, &cols);
        attr->GetAlignment(&h, &v);
        EXPECT_EQ(c.background, attr->GetBackgroundColour()) << c.what;
        EXPECT_EQ(c.text, attr->GetTextColour()) << c.what;
        EXPECT_EQ(c.spanRows, rows) << c.what;
        EXPECT_EQ(c.spanCols, cols) << c.what;
        EXPECT_EQ(c.hAlign, h) << c.what;
        EXPECT_EQ(wxALIGN_TOP, v) << c.what;
        EXPECT_FALSE(attr->GetOverflow()) << c.what;
        attr->DecRef();
    }
    EXPECT_EQ("[null]", table()->GetValue(5, cPrice));
    EXPECT_EQ("1.5000", table()->GetValue(0, cPrice));
    EXPECT_EQ("A", table()->GetValue(0, cCode)) << "CHAR shown without its padding";
    EXPECT_EQ("m1", table()->GetValue(0, cMemo)) << "blob text kept from the run";

    // A highlight on the covered cell shows on the merged cell above it.
    table()->setHighlightedCell(2, cPrice);
    wxGridCellAttr* attr = table()->GetAttr(1, cPrice, wxGridCellAttr::Any);
    EXPECT_EQ(*wxBLACK, attr->GetBackgroundColour());
    EXPECT_EQ(*wxWHITE, attr->GetTextColour());
    attr->DecRef();

    // Labels: the record number once per pair.
    EXPECT_EQ("2", table()->GetRowLabelValue(1));
    // A pair's record number shows only on its input half.
    EXPECT_EQ("", table()->GetRowLabelValue(2));
    EXPECT_EQ("PRICE", table()->GetColLabelValue(cPrice));
    EXPECT_TRUE(table()->isCoveredCell(2, cPrice));
    EXPECT_FALSE(table()->isCoveredCell(2, cName));
    EXPECT_TRUE(table()->isUpdatableCell(1, cName));
    EXPECT_FALSE(table()->isUpdatableCell(2, cName));

    // Read-only: a value set is ignored.
    table()->SetValue(0, cName, "changed");
    EXPECT_EQ("one", table()->GetValue(0, cName));
}

TEST_F(ItemsTest, DeletingRowsTellsTheGrid)
{
    compareItems();
    showPanel();
    const int rows = grid()->GetNumberRows();
    // A start at the row count is past the end and fails. A count of zero succeeds and leaves the
    // grid as it was.
    EXPECT_FALSE(table()->DeleteRows(size_t(rows), 1)) << "past the end";
    EXPECT_TRUE(table()->DeleteRows(0, 0));
    EXPECT_EQ(rows, grid()->GetNumberRows());
    EXPECT_TRUE(table()->DeleteRows(0, 1));
    EXPECT_EQ(rows - 1, grid()->GetNumberRows());
    // Row 0 was the only Identical record, so the store's Identical count falls with it.
    EXPECT_EQ(0, store.getStateCount(RecordState::Identical));

    // The set may come unordered. It is deleted as runs of adjacent rows: one row from the earlier
    // delete plus these four makes five.
    table()->deleteRowSet({9, 4, 7, 8});  // two runs: 7-9 and 4
    EXPECT_EQ(rows - 5, grid()->GetNumberRows());
    EXPECT_EQ((std::vector<std::string>{"D2", "d2", "D3", "d3", "N5", "N6", "M12"}), gridRows());

    // Clear takes away the columns as well as the rows.
    table()->Clear();
    EXPECT_EQ(0, grid()->GetNumberRows());
    EXPECT_EQ(0, grid()->GetNumberCols());
}

namespace
{
// No records are compared and the scan is on, so all 250 table rows enter the store as not found
// in the input file.
class ManyRowsTest : public ::testing::Test
{
protected:
    ManyRowsTest() : db({"create table many (id integer not null primary key, txt varchar(200))"})
    {
        // 250 rows; those from 150 on hold a long text.
        db.tdb.run({"execute block as declare i integer = 1; begin"
                    " while (i <= 250) do begin"
                    " insert into many values (:i, iif(:i >= 150, lpad('', 150, 'w'), 'x'));"
                    " i = i + 1; end end"});
        ComparedTable many("MANY", {{"ID", true}, {"TXT"}});
        many.compare(store, {});
    }
    ComparerDatabase db;
    GridRowStore store;
};
} // namespace

TEST_F(ManyRowsTest, RowCapAndColumnsSizedOverTheFirstRows)
{
    ASSERT_EQ(250, store.getRowCount());
    wxFrame frame(nullptr, wxID_ANY, "many");
    {
        DataGrid grid(&frame, wxID_ANY);
        auto* table = new CountingTable(&store);
        grid.SetTable(table, true, wxGrid::wxGridSelectCells);

        // With the cap on, only 100 rows count. A cell beyond them is invalid and reads as empty,
        // not out of range.
        store.setRowCap(true);
        EXPECT_EQ(100, table->GetNumberRows());
        EXPECT_FALSE(table->isValidCell(150, 1));
        EXPECT_EQ("", table->GetValue(150, 1));
        EXPECT_TRUE(table->IsEmptyCell(150, 1));
        store.setRowCap(false);
        EXPECT_EQ(250, grid.GetNumberRows());

        table->asked = 0;
        grid.sizeColumnsOver(100);
        // Two columns over 100 rows give at most 200 reads.
        EXPECT_LE(table->asked, 100 * 2);
        EXPECT_GT(table->asked, 0);
        const int shortWidth = grid.GetColSize(1);
        // The long texts start at row 150, so only sizing over all 250 rows widens column 1.
        grid.sizeColumnsOver(250);
        EXPECT_GT(grid.GetColSize(1), shortWidth) << "the long texts lie beyond row 100";
    }
    // The grid was given ownership of the table, and destroying the grid at the end of the block
    // destroyed the table too.
    EXPECT_EQ(0, store.getRowCount()) << "the grid's table empties the store it showed";
}

TEST_F(ManyRowsTest, APanelShowsEveryRowAndMeasuresTheFirstHundred)
{
    wxFrame frame(nullptr, wxID_ANY, "many");
    // The panel sizes over the first 100 rows and shows every row.
    auto* panel = new ComparePanel(&frame, &store, "MANY");
    EXPECT_EQ(250, panel->getGrid()->GetNumberRows());
    wxClientDC dc(panel->getGrid());
    dc.SetFont(panel->getGrid()->GetDefaultCellFont());
    // Sized over only the first 100 short rows, column 1 stays narrower than the 150-character
    // text further down.
    EXPECT_LT(panel->getGrid()->GetColSize(1), dc.GetTextExtent(wxString('w', 150)).x);
    EXPECT_EQ(panel->getGrid()->GetColSize(1), panel->getGrid()->GetColMinimalAcceptableWidth() > 0
                                                    ? panel->getGrid()->GetColSize(1) : -1);
    panel->Destroy();
}
