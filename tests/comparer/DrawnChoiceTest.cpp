// What the comparer grid draws as chosen is what Insert, Update and Delete act on, also
// after a write-back has taken rows away: the grid then moves its cursor by itself, and
// paints cells it looked at before.
#include "ItemsFixture.h"

#include "ChosenCells.h"
#include "OwnDisplayChild.h"
#include "TopLevelWindows.h"

#include <random>

#include <wx/stopwatch.h>

namespace
{
using Answer = WriteBackPrompt::RowAnswer;

// The buttons the panel enables now, as "I", "U" and "D".
std::string enabledButtons(ComparePanel& panel)
{
    std::string out;
    if (enabled(panel.getInsertButton()))
        out += "I";
    if (enabled(panel.getUpdateButton()))
        out += "U";
    if (enabled(panel.getDeleteButton()))
        out += "D";
    return out;
}

std::vector<std::string> wholeRow(DataGrid& grid, int row)
{
    std::vector<std::string> cells;
    for (int col = 0; col < grid.GetNumberCols(); ++col)
        cells.push_back(std::to_string(row) + ":" + std::to_string(col));
    return cells;
}

// The items as they were before any test wrote to them.
std::vector<std::string> itemsAfresh()
{
    std::vector<std::string> statements = {"delete from parts", "delete from items"};
    for (const std::string& statement : itemsDdl())
        if (statement.rfind("insert", 0) == 0)
            statements.push_back(statement);
    return statements;
}

// The records of compareItems: 5 and 7 break the CHECK.
const std::vector<std::vector<Text>> itemRecords = {
    {"1", "one", "1", "1.5", "m1", "A"},   {"2", "TWO", "20", "2.5", "m2", "Q"},
    {"3", "THREE", "3", "3.5", "m3", "C"}, {"4", "four", "4", std::nullopt, "m4", "D"},
    {"5", "five", "-1", "5", "m5", "E"},   {"6", "six", "6", "6", "m6", "F"},
    {"7", "seven", "-2", "7", "m7", "G"}};

// The records of compareItems without those that break the CHECK: every New row goes in.
const std::vector<std::vector<Text>> insertableRecords = {
    {"1", "one", "1", "1.5", "m1", "A"},   {"2", "TWO", "20", "2.5", "m2", "Q"},
    {"3", "THREE", "3", "3.5", "m3", "C"}, {"4", "four", "4", std::nullopt, "m4", "D"},
    {"6", "six", "6", "6", "m6", "F"}};
} // namespace

// The comparer's items, shown whole on the screen.
class DrawnChoiceTest : public ItemsTest
{
protected:
    // The items as they were before any write-back, changed by the statements and
    // compared with records (with the rows not in the file when scan is set, with the
    // identical ones when identical is), shown whole with a new write-back prompt.
    bool showComparison(const std::vector<std::vector<Text>>& records, bool scan,
                        bool identical, const std::vector<std::string>& statements = {})
    {
        db.tdb.run(itemsAfresh());
        db.tdb.run(statements);
        delete frame;
        frame = nullptr;
        store.clear();
        items.compare(store, records, scan, identical);
        showPanel();
        prompt = ScriptedPrompt();
        return showWholeGrid();
    }

    // The panel in a window large enough for every row and column, in front with the
    // input focus, which the grid has.
    bool showWholeGrid()
    {
        frame->SetClientSize(800, 450);
        frame->Show();
        if (!testing_support::focusOwnWindow(frame))
            return false;
        grid()->SetFocus();
        return true;
    }
};

// Rows that leave the grid take the cursor's choice with them: the grid moves the cursor
// off a row that went, or the row under it is another record now. Neither is the user's
// choice, and nothing is chosen until the user places the cursor again.
TEST_F(DrawnChoiceTest, RowsThatLeaveTheGridLeaveTheCursorChoosingNothing)
{
    struct Case
    {
        const char* what;
        int cursorRow;  // from the end: 0 the last row
        int leaving;    // from the end
    } cases[] = {
        {"the cursor's row, the last, goes: the cursor moves up", 0, 0},
        {"a row above the cursor goes: the next record slides under it", 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        compareAfresh({"delete from parts"});
        frame->Show();
        const int rows = grid()->GetNumberRows();
        clickCell(*grid(), rows - 1 - c.cursorRow, cCode);
        ASSERT_EQ(std::vector<int>{rows - 1 - c.cursorRow}, grid()->getSelectedRows());
        ASSERT_EQ("D", enabledButtons(*panel));

        // As a committed Delete leaves the grid.
        table()->deleteRowSet({rows - 1 - c.leaving});
        ASSERT_EQ(rows - 1, grid()->GetNumberRows());
        EXPECT_EQ(std::min(rows - 1 - c.cursorRow, rows - 2), grid()->GetGridCursorRow());
        EXPECT_EQ(-1, grid()->standInRow());
        EXPECT_TRUE(grid()->getSelectedRows().empty());
        EXPECT_TRUE(cellsDrawnSelected(*grid()).empty());
        EXPECT_EQ("", enabledButtons(*panel));

        // The user places the cursor again: its row is chosen.
        clickCell(*grid(), rows - 2, cName);
        EXPECT_EQ(std::vector<int>{rows - 2}, grid()->getSelectedRows());
        EXPECT_EQ(wholeRow(*grid(), rows - 2), cellsDrawnSelected(*grid()));
    }
}

// The user clicks a cell of the grid's last record and presses Delete or Insert, which
// takes that record away. The cursor then stands on the record above, which nobody
// chose: the screen shows no cell of it, nor of any other, in the selection's colour,
// and every button is disabled. The cursor's cell in the last column, the one the grid
// paints first, was painted as it looked before the command.
TEST_F(DrawnChoiceTest, TheLastRecordWrittenBackLeavesNothingShownAsChosen)
{
    // The screen is read: no other test's window may lie over this one.
    if (ranInAChildOnOwnDisplay(1280, 1024))
        return;
    struct Case
    {
        const char* what;
        bool insert;
        int col;  // the cursor's
    } cases[] = {
        {"delete, the cursor in the last column", false, cCode},
        {"delete, the cursor in the first column", false, cId},
        // Compared without the rows not in the file and without the identical ones:
        // New records last, and a record written leaves the grid.
        {"insert, the cursor in the last column", true, cCode},
        {"insert, the cursor in the first column", true, cId},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(showComparison(c.insert ? insertableRecords : itemRecords, !c.insert,
                                   !c.insert, {"delete from parts"}));
        const int rows = grid()->GetNumberRows();
        const std::vector<std::string> before = gridRows();
        ASSERT_EQ(c.insert ? 'N' : 'M', before.back()[0]);

        clickCell(*grid(), rows - 1, c.col);
        ASSERT_EQ(c.insert ? "I" : "D", enabledButtons(*panel));
        // Shown once the window is painted: a little after it was shown.
        std::vector<std::string> shown;
        for (wxStopWatch waited; waited.Time() < 10000 && shown != wholeRow(*grid(), rows - 1);)
            shown = cellsShownChosen(*grid());
        ASSERT_EQ(wholeRow(*grid(), rows - 1), shown) << "the chosen row, as the screen shows it";

        press(c.insert ? panel->getInsertButton() : panel->getDeleteButton());
        // The screen first: asking the table how cells look (cellsDrawnSelected) would
        // set right what the grid keeps of the cell it looked at last.
        EXPECT_EQ(std::vector<std::string>{}, cellsShownChosen(*grid()));
        std::vector<std::string> after = before;
        after.pop_back();
        ASSERT_EQ(after, gridRows());
        EXPECT_EQ(rows - 2, grid()->GetGridCursorRow()) << "moved by the grid";
        EXPECT_EQ("", enabledButtons(*panel));
        EXPECT_TRUE(cellsDrawnSelected(*grid()).empty());
        EXPECT_TRUE(prompt.headings.empty() && prompt.failures.empty());
    }
}

// Write-backs of every kind one after another, as a user makes them: a cell clicked,
// rows selected by their labels, a block dragged, often at the grid's end; a button
// pressed; a failed row skipped, committed or rolled back; over comparisons with and
// without the rows not in the file and the identical ones. After every choice the
// screen shows as chosen exactly what the table says is drawn so; after every write-back
// nothing is chosen, no button acts, and the screen shows no cell as chosen.
TEST_F(DrawnChoiceTest, RandomWriteBacksShowAsChosenOnlyWhatTheButtonsActOn)
{
    if (ranInAChildOnOwnDisplay(1280, 1024))
        return;
    const unsigned seed = 20240556;
    std::mt19937 random(seed);
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    const Answer answers[] = {Answer::skip, Answer::commit, Answer::rollback};
    int writeBacks = 0;
    for (int comparison = 0; comparison < 25; ++comparison)
    {
        const bool scan = below(2), identical = below(2);
        ASSERT_TRUE(showComparison(itemRecords, scan, identical));
        for (int step = 0; step < 6 && grid()->GetNumberRows() > 0; ++step)
        {
            const int rows = grid()->GetNumberRows(), cols = grid()->GetNumberCols();
            // Half the time at the grid's end, where the grid moves its cursor itself.
            const int row = below(2) ? rows - 1 : below(rows);
            const int col = below(2) ? cols - 1 : below(cols);
            std::string gesture;
            switch (below(4))
            {
            case 0:
                gesture = "a click on " + std::to_string(row) + ":" + std::to_string(col);
                clickCell(*grid(), row, col);
                break;
            case 1:
                gesture = "row " + std::to_string(row) + " selected";
                clickCell(*grid(), row, col);
                selectRows({row});
                break;
            case 2:
                gesture = "rows " + std::to_string(row) + " to the end dragged over";
                clickCell(*grid(), row, col);
                grid()->SelectBlock(row, 0, rows - 1, cols - 1);
                break;
            default:
                gesture = "cells of row " + std::to_string(row) + " dragged over";
                clickCell(*grid(), row, 0);
                grid()->SelectBlock(row, 0, row, col);
                break;
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + ", comparison "
                         + std::to_string(comparison) + (scan ? " with" : " without")
                         + " the scan," + (identical ? " with" : " without")
                         + " the identical rows, step " + std::to_string(step) + ": " + gesture);
            // The screen first: asking the table how cells look (cellsDrawnSelected)
            // would set right what the grid keeps of the cell it looked at last.
            std::vector<std::string> shown = cellsShownChosen(*grid());
            const std::vector<std::string> drawn = cellsDrawnSelected(*grid());
            // The first look after the window came up waits for its painting.
            for (wxStopWatch waited; step == 0 && shown != drawn && waited.Time() < 10000;)
                shown = cellsShownChosen(*grid());
            EXPECT_EQ(drawn, shown) << "chosen, as the screen shows it";

            // An enabled button when there is one: the command then writes.
            const std::string offered = enabledButtons(*panel);
            const char command = offered.empty() ? "IUD"[below(3)] : offered[below(int(offered.size()))];
            prompt = ScriptedPrompt();
            for (int i = 0; i < rows; ++i)
                prompt.answers.push_back({answers[below(3)]});
            press(command == 'I'   ? panel->getInsertButton()
                  : command == 'U' ? panel->getUpdateButton()
                                   : panel->getDeleteButton());
            writeBacks += !offered.empty();
            SCOPED_TRACE(std::string("then ") + command + ", rows " + std::to_string(rows) + " -> "
                         + std::to_string(grid()->GetNumberRows()));
            EXPECT_EQ(std::vector<std::string>{}, cellsShownChosen(*grid()));
            EXPECT_EQ("", enabledButtons(*panel));
            EXPECT_TRUE(grid()->getSelectedRows().empty());
            EXPECT_EQ(std::vector<std::string>{}, cellsDrawnSelected(*grid()));
            if (HasFailure())
                return;
        }
    }
    EXPECT_GE(writeBacks, 100) << "enough commands that wrote";
}
