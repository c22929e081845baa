// Copying selected cells to the clipboard, the chosen rows and widened selections of
// the grid, the keys and clicks it ignores without a current cell, and the compare
// panel's search, over the rows of a real comparison.
#include "ComparedTables.h"
#include "GridGestures.h"
#include "MessageBoxCapture.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/button.h>

#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "comparer/DataGridTable.h"

namespace
{
// Rows, all not in the input (ID, W, N):
//   0: 1 alpha 9 / 1: 2 beta 1e3 / 2: 3 ab 10 kg / 3: 4 abd [null] / 4: 5 (empty) x
class WordsTest : public ::testing::Test
{
protected:
    WordsTest()
        : db({"create table words (id integer not null primary key, w varchar(10), n varchar(10))",
              "insert into words values (1, 'alpha', '9')", "insert into words values (2, 'beta', '1e3')",
              "insert into words values (3, 'ab', '10 kg')", "insert into words values (4, 'abd', null)",
              "insert into words values (5, '', 'x')"}),
          words("WORDS", {{"ID", true}, {"W"}, {"N"}})
    {
        words.compare(store, {});
        frame = new wxFrame(nullptr, wxID_ANY, "search");
        panel = new ComparePanel(frame, &store, "WORDS");
        grid = panel->getGrid();
    }
    ~WordsTest() override { delete frame; }

    static wxString clipboardText()
    {
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!locker || !wxTheClipboard->GetData(data))
            return "<no text>";
        return data.GetText();
    }

    ComparerDatabase db;
    ComparedTable words;
    GridRowStore store;
    wxFrame* frame;
    ComparePanel* panel;
    DataGrid* grid;
};
} // namespace

TEST_F(WordsTest, CopiesSelectedCellsAsTabSeparatedLines)
{
    ASSERT_EQ(5, grid->GetNumberRows());
    // A block with an empty cell and a null one.
    grid->SelectBlock(3, 1, 4, 2);
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    grid->GetEventHandler()->ProcessEvent(copy);
    EXPECT_EQ("abd\t[null]\r\n\tx\r\n", clipboardText());

    // Two single cells in two rows and columns.
    grid->ClearSelection();
    grid->SelectBlock(0, 1, 0, 1);
    grid->SelectBlock(2, 2, 2, 2, true);
    grid->GetEventHandler()->ProcessEvent(copy);
    EXPECT_EQ("alpha\r\n10 kg\r\n", clipboardText());

    // Nothing selected: the cursor cell alone, without a line end.
    grid->ClearSelection();
    grid->SetGridCursor(1, 1);
    grid->GetEventHandler()->ProcessEvent(copy);
    EXPECT_EQ("beta", clipboardText());
}

TEST_F(WordsTest, ChosenRowsAndWidenedSelections)
{
    grid->SetGridCursor(4, 1);
    grid->SelectBlock(1, 0, 3, 2);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), grid->getSelectedRows());
    grid->ClearSelection();
    grid->SelectBlock(1, 1, 3, 2);  // leaves out the first column
    EXPECT_TRUE(grid->getSelectedRows().empty()) << "the cursor's cell is left out";
    grid->SelectBlock(4, 1, 4, 1, true);
    EXPECT_EQ(std::vector<int>{4}, grid->getSelectedRows()) << "the cursor row";

    grid->ClearSelection();
    grid->SelectBlock(1, 1, 2, 2);
    grid->widenSelection(DataGrid::Widen::rows);
    const std::vector<int> widened = grid->getSelectedRows();
    EXPECT_EQ((std::vector<int>{1, 2}), widened);
    EXPECT_TRUE(grid->IsInSelection(2, 0));

    grid->ClearSelection();
    grid->SelectBlock(1, 1, 1, 1);
    grid->widenSelection(DataGrid::Widen::columns);
    EXPECT_TRUE(grid->IsInSelection(4, 1));
    EXPECT_FALSE(grid->IsInSelection(4, 2));

    // A whole row stays a row: Ctrl+Space adds no column for it.
    grid->ClearSelection();
    grid->SelectRow(0);
    grid->SelectBlock(2, 1, 2, 1, true);
    grid->widenSelection(DataGrid::Widen::columns);
    EXPECT_TRUE(grid->IsInSelection(4, 1));
    EXPECT_FALSE(grid->IsInSelection(4, 0));

    // Shift+Space with nothing selected takes the cursor's row; plain Space is the grid's.
    grid->ClearSelection();
    grid->SetGridCursor(3, 2);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_SPACE;
    key.m_shiftDown = true;
    grid->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(grid->IsInSelection(3, 0));
    EXPECT_FALSE(grid->IsInSelection(2, 0));
}

TEST_F(WordsTest, WithoutACursorTheWholeGridIsSearchedOnce)
{
    // A grid that was never shown or clicked has no cursor yet.
    ASSERT_EQ(-1, grid->GetGridCursorRow());
    panel->getSearchText()->ChangeValue("nowhere");
    int row = -1, col = -1;
    EXPECT_FALSE(panel->findNext(1, row, col));
    EXPECT_FALSE(panel->findNext(-1, row, col));
    panel->getSearchText()->ChangeValue("1");
    ASSERT_TRUE(panel->findNext(1, row, col));
    EXPECT_EQ(0, row) << "from the first cell";
    EXPECT_EQ(0, col);
    ASSERT_TRUE(panel->findNext(-1, row, col));
    EXPECT_EQ(2, row) << "backwards from the last cell: 10 kg";
    EXPECT_EQ(2, col);
}

TEST_F(WordsTest, SearchCases)
{
    struct Case
    {
        int cursorRow, cursorCol;
        int column;  // 0: [any column], else the column + 1
        int condition;
        const char* text;
        bool caseSensitive;
        int direction;
        int foundRow, foundCol;  // -1: "Data not found."
        const char* what;
    } cases[] = {
        {0, 1, 0, 2, "alpha", false, 1, -1, -1, "only in the cursor cell"},
        {1, 0, 2, 2, "beta", false, 1, 1, 1, "named column ahead: its cursor-row cell first"},
        {1, 2, 2, 2, "beta", false, 1, -1, -1, "named column behind: cursor row never tested"},
        {0, 0, 0, 0, "null", false, -1, 3, 2, "previous from the first cell wraps; null cells"},
        {0, 0, 0, 0, "NULL", true, -1, -1, -1, "case sensitive"},
        {0, 0, 0, 0, "ALPHA", false, 1, 0, 1, "case folded"},
        {0, 0, 0, 1, "ab", false, 1, 2, 1, "starts with"},
        {0, 0, 0, 3, "10", false, 1, 0, 2, "9 < 10 as numbers"},
        {2, 1, 2, 3, "abc", false, 1, 4, 1, "abd sorts after abc, the empty text before"},
        {4, 1, 2, 3, "abc", false, 1, 2, 1, "alpha and beta sort after abc, ab before"},
        {0, 0, 2, 3, "abc", false, 1, 2, 1, "ab sorts before abc"},
        {0, 2, 3, 4, "999", false, 1, 1, 2, "1e3 > 999 as numbers"},
        {0, 2, 3, 3, "9", false, 1, 2, 2, "10 kg < 9 as texts"},
        {4, 2, 0, 0, "x", false, 1, -1, -1, "the whole grid, back to the start"},
    };
    for (const Case& c : cases)
    {
        grid->SetGridCursor(c.cursorRow, c.cursorCol);
        panel->getColumnChoice()->SetSelection(c.column);
        panel->getConditionChoice()->SetSelection(c.condition);
        panel->getSearchText()->ChangeValue(c.text);
        panel->getCaseCheck()->SetValue(c.caseSensitive);
        int row = -1, col = -1;
        const bool found = panel->findNext(c.direction, row, col);
        EXPECT_EQ(c.foundRow >= 0, found) << c.what;
        if (found)
        {
            EXPECT_EQ(c.foundRow, row) << c.what;
            EXPECT_EQ(c.foundCol, col) << c.what;
        }
    }
}

TEST_F(WordsTest, SearchBarFindsHighlightsAndReportsMisses)
{
    EXPECT_FALSE(panel->isSearchBarShown());
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, panel->getSearchToggle()->GetId());
    toggle.SetEventObject(panel->getSearchToggle());
    panel->getSearchToggle()->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_TRUE(panel->isSearchBarShown());

    // Next and Previous need a text.
    wxUpdateUIEvent update(panel->getNextButton()->GetId());
    update.SetEventObject(panel->getNextButton());
    panel->getNextButton()->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());

    grid->SetGridCursor(0, 0);
    panel->getSearchText()->ChangeValue("kg");
    wxCommandEvent next(wxEVT_BUTTON, panel->getNextButton()->GetId());
    next.SetEventObject(panel->getNextButton());
    panel->getNextButton()->GetEventHandler()->ProcessEvent(next);
    DataGridTable* table = grid->getDataGridTable();
    EXPECT_EQ(2, table->getHighlightedRow());
    EXPECT_EQ(2, table->getHighlightedCol());
    EXPECT_EQ(2, grid->GetGridCursorRow());

    panel->getSearchText()->ChangeValue("nowhere");
    ShownMessageBox shown;
    wxTEST_DIALOG(panel->getNextButton()->GetEventHandler()->ProcessEvent(next),
                  CaptureMessageBox(shown));
    EXPECT_EQ("Data not found.", shown.message);
    EXPECT_EQ("Search", shown.caption);
    EXPECT_TRUE(shown.style & wxICON_INFORMATION);

    // Hiding the bar drops the highlight.
    panel->getSearchToggle()->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(panel->isSearchBarShown());
    EXPECT_EQ(-1, table->getHighlightedRow());
}

TEST(ComparerSearch, AGridWithoutRowsFindsNothingAtOnce)
{
    ComparerDatabase db({"create table empty (id integer not null primary key)"});
    ComparedTable empty("EMPTY", {{"ID", true}});
    GridRowStore store;
    empty.compare(store, {});
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "empty");
    auto* panel = new ComparePanel(frame, &store, "EMPTY");
    panel->getSearchText()->ChangeValue("x");
    int row = -1, col = -1;
    EXPECT_FALSE(panel->findNext(1, row, col));
    EXPECT_FALSE(panel->findNext(-1, row, col));
    delete frame;
}

TEST_F(WordsTest, WholeRowsOrColumnsAloneLeaveTheCursorCellToWiden)
{
    // Rows selected as a whole are not looked at: Ctrl+Space takes the cursor's column.
    grid->SetGridCursor(3, 1);
    grid->SelectRow(0);
    grid->widenSelection(DataGrid::Widen::columns);
    EXPECT_TRUE(grid->IsInSelection(4, 1));
    EXPECT_FALSE(grid->IsInSelection(4, 2));
    EXPECT_TRUE(grid->IsInSelection(0, 2)) << "the whole row stays selected";

    // The same for Shift+Space over whole columns: the cursor's row.
    grid->ClearSelection();
    grid->SetGridCursor(2, 0);
    grid->SelectCol(1);
    grid->widenSelection(DataGrid::Widen::rows);
    EXPECT_TRUE(grid->IsInSelection(2, 2));
    EXPECT_FALSE(grid->IsInSelection(3, 2));
    EXPECT_TRUE(grid->IsInSelection(4, 1)) << "the whole column stays selected";
}

TEST(ComparerGrid, SelectionKeysAndClicksWithoutACurrentCellDoNothing)
{
    ComparerDatabase db({"create table empty (id integer not null primary key, w varchar(5))",
                         "create table filled (id integer not null primary key, w varchar(5))",
                         "insert into filled values (1, 'a')", "insert into filled values (2, 'b')"});
    ComparedTable empty("EMPTY", {{"ID", true}, {"W"}}), filled("FILLED", {{"ID", true}, {"W"}});
    // A new comparison and panel for each gesture (a panel takes its rows along when it
    // goes): a grid that has not been painted has no current cell, whatever its rows.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "gestures");
    GridRowStore store;
    ComparePanel* panel = nullptr;
    const auto freshGrid = [&](ComparedTable& table, const wxString& name) -> wxGrid& {
        delete panel;
        store.clear();
        table.compare(store, {});
        panel = new ComparePanel(frame, &store, name);
        return *panel->getGrid();
    };
    testing_support::expectGesturesDoNothing(
        "comparer grid", false, [&]() -> wxGrid& { return freshGrid(empty, "EMPTY"); });
    testing_support::expectGesturesDoNothing(
        "comparer grid", true, [&]() -> wxGrid& { return freshGrid(filled, "FILLED"); });
    delete frame;
}

// A DOUBLE PRECISION or FLOAT value is shown, and copied, in plain digits where its
// shortest exact digits fit in them (decimal exponents -6 to 20), as a spreadsheet
// reads them back, and with an exponent beyond.
TEST(ComparerCopy, NumbersAreShownAndCopiedInPlainDigitsWhereTheyFit)
{
    ComparerDatabase db({"create table nums (id integer not null primary key,"
                         " d double precision, f float)",
                         "insert into nums values (1, 100000, 100000)",
                         "insert into nums values (2, 1e20, 0.000001)",
                         "insert into nums values (3, 1e21, 3.4028234e38)",
                         "insert into nums values (4, 1.5e-7, -2.5)",
                         "insert into nums values (5, 0.1, 1.5e-10)",
                         "insert into nums values (6, 123456789012345678, 16777216)",
                         "insert into nums values (7, -0.000001, 1e-7)"});
    ComparedTable nums("NUMS", {{"ID", true}, {"D"}, {"F"}});
    GridRowStore store;
    nums.compare(store, {});
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "copy");
    ComparePanel* panel = new ComparePanel(frame, &store, "NUMS");
    DataGrid* grid = panel->getGrid();
    ASSERT_EQ(7, grid->GetNumberRows());
    grid->SelectBlock(0, 1, 6, 2);
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    grid->GetEventHandler()->ProcessEvent(copy);
    wxString copied;
    {
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!!locker && wxTheClipboard->GetData(data))
            copied = data.GetText();
    }
    EXPECT_EQ("100000\t100000\r\n"
              "100000000000000000000\t0.000001\r\n"
              "1e+21\t3.4028235e+38\r\n"
              "1.5e-07\t-2.5\r\n"
              "0.1\t1.5e-10\r\n"
              "123456789012345680\t16777216\r\n"
              "-0.000001\t1e-07\r\n",
              copied);
    EXPECT_EQ("100000", grid->GetCellValue(0, 1));
    delete frame;
}
