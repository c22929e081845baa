// Writing chosen rows back from the comparer grid: Insert, Update and Delete against a
// real table, checked in the database (through a connection of its own) and in the grid.
#include "ItemsFixture.h"

#include "../engine/RecordPromptExpectation.h"
#include "ChosenCells.h"
#include "MessageBoxCapture.h"
#include "OwnDisplayChild.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "comparer/RowWriter.h"
#include "toolkit/AdvancedMessageDialog.h"

namespace
{
using Answer = WriteBackPrompt::RowAnswer;

const char* const itemIds = "select cast(id as varchar(9)) from items order by id";

wxCheckBox* findCheckBox(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            return box;
        if (wxCheckBox* inner = findCheckBox(child))
            return inner;
    }
    return nullptr;
}
} // namespace

TEST_F(ItemsTest, InsertWithAFailingRowAsTheUserAnswers)
{
    struct Case
    {
        const char* name;
        std::vector<ScriptedPrompt::Answer> answers;
        std::vector<std::string> idsAfter;       // in the table
        std::vector<std::string> newRowsAfter;   // New rows left in the grid
        size_t prompts;
    } cases[] = {
        // From the highest chosen row down: 7 fails, 6 goes in, 5 fails, 4 goes in.
        {"skip", {{Answer::skip}, {Answer::skip}}, {"1", "2", "3", "4", "6", "10", "11", "12"},
         {"N5", "N7"}, 2},
        {"commit", {{Answer::commit}}, {"1", "2", "3", "10", "11", "12"}, {"N4", "N5", "N6", "N7"}, 1},
        {"commit after a skip", {{Answer::skip}, {Answer::commit}},
         {"1", "2", "3", "6", "10", "11", "12"}, {"N4", "N5", "N7"}, 2},
        {"rollback", {{Answer::skip}, {Answer::rollback}}, {"1", "2", "3", "10", "11", "12"},
         {"N4", "N5", "N6", "N7"}, 2},
        {"automatic skip", {{Answer::skip, true}}, {"1", "2", "3", "4", "6", "10", "11", "12"},
         {"N5", "N7"}, 1},
    };
    compareItems();
    showPanel();
    const std::vector<std::string> before = gridRows();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts from the table and grid of the comparison.
        compareAfresh({"delete from items where id between 4 and 9"});
        ASSERT_EQ(before, gridRows());
        prompt.answers = c.answers;
        selectRows({5, 6, 7, 8});
        panel->insertChosenRows();

        EXPECT_EQ(c.idsAfter, db.query(itemIds));
        std::vector<std::string> newRows;
        for (const std::string& row : gridRows())
            if (row[0] == 'N')
                newRows.push_back(row);
        EXPECT_EQ(c.newRowsAfter, newRows);
        EXPECT_EQ(int(c.newRowsAfter.size()), store.getStateCount(RecordState::New))
            << "the legend counts what is shown";
        ASSERT_EQ(c.prompts, prompt.headings.size());
        EXPECT_EQ("Insert failed at row 7.", prompt.headings[0]);
        EXPECT_TRUE(prompt.messages[0].StartsWith("Engine Message")) << prompt.messages[0];
        EXPECT_EQ(0, db.openTransactionsElsewhere());
    }
}

TEST_F(ItemsTest, AutomaticSkipLastsForOneClick)
{
    compareItems();
    showPanel();
    prompt.answers = {{Answer::skip, true}, {Answer::skip}, {Answer::skip}};
    selectRows({6, 8});
    panel->insertChosenRows();
    EXPECT_EQ(1u, prompt.headings.size());
    selectRows({6, 8});
    panel->insertChosenRows();
    EXPECT_EQ(3u, prompt.headings.size()) << "the next click asks again";
}

TEST_F(ItemsTest, InsertedRowsKeepEveryValueAndLeaveTheGrid)
{
    compareItems();
    showPanel();
    RowWriter writer(*table(), "ITEMS", prompt);
    EXPECT_EQ("INSERT INTO ITEMS (ID, NAME, QTY, PRICE, MEMO, CODE) values (?, ?, ?, ?, ?, ?)",
              writer.insertSql());
    selectRows({5});
    panel->insertChosenRows();
    EXPECT_EQ(std::vector<std::string>{"4|four|4|<null>|m4|D|2024-01-01"},
              db.query("select id || '|' || name || '|' || qty || '|' || coalesce(price, '<null>')"
                       " || '|' || cast(memo as varchar(10)) || '|' || trim(code) || '|' || made"
                       " from items where id = 4"));
    EXPECT_EQ(3, store.getStateCount(RecordState::New));
    EXPECT_EQ("New (3)", panel->legendTexts()[3]);
}

TEST_F(ItemsTest, UpdateOfAWholeAndOfAPartialPair)
{
    compareItems();
    showPanel();
    RowWriter writer(*table(), "ITEMS", prompt);
    EXPECT_EQ("UPDATE ITEMS SET NAME = ?, QTY = ? WHERE ID = ?", writer.updateSql({cName, cQty}));

    // Only the NAME cell of pair 2: the pair stays, its NAME no longer marked.
    grid()->ClearSelection();
    grid()->SelectBlock(1, cName, 2, cName);
    ASSERT_TRUE(panel->canUpdate());
    panel->updateChosenCells();
    EXPECT_EQ(std::vector<std::string>{"2|TWO|2|B"},
              db.query("select id || '|' || name || '|' || qty || '|' || trim(code) from items where id = 2"));
    EXPECT_FALSE(table()->isUpdatableCell(1, cName));
    EXPECT_TRUE(table()->isUpdatableCell(1, cQty));
    EXPECT_TRUE(table()->isCoveredCell(2, cName)) << "one merged cell now";
    EXPECT_EQ("Different (2)", panel->legendTexts()[2]);

    // Both rows of pair 3 chosen whole: every differing cell is written, the pair goes.
    selectRows({3, 4});
    panel->updateChosenCells();
    EXPECT_EQ(std::vector<std::string>{"3|THREE"},
              db.query("select id || '|' || name from items where id = 3"));
    EXPECT_EQ((std::vector<std::string>{"I1", "D2", "d2", "N4", "N5", "N6", "N7", "M10", "M11", "M12"}),
              gridRows());
    EXPECT_EQ("Different (1)", panel->legendTexts()[2]);

    // The cursor on the last differing cell of pair 2 (QTY): written alone, and the pair
    // leaves too. Its CODE differs but is not compared: the pair counts as dealt with.
    grid()->ClearSelection();
    grid()->SetGridCursor(1, cQty);
    ASSERT_TRUE(panel->canUpdate());
    panel->updateChosenCells();
    EXPECT_EQ(std::vector<std::string>{"2|TWO|20|B"},
              db.query("select id || '|' || name || '|' || qty || '|' || trim(code) from items where id = 2"));
    EXPECT_EQ((std::vector<std::string>{"I1", "N4", "N5", "N6", "N7", "M10", "M11", "M12"}), gridRows());
    EXPECT_EQ("Different (0)", panel->legendTexts()[2]);
    EXPECT_TRUE(prompt.headings.empty());
    EXPECT_EQ(0, db.openTransactionsElsewhere());
}

TEST_F(ItemsTest, PairsWithTheSameDifferingColumnsEachWriteTheirOwnValues)
{
    items.compare(store, {{"1", "ONE", "1", "1.5", "m1", "A"},
                          {"2", "TWO", "2", "2.5", "m2", "B"},
                          {"3", "THREE", "30", "3.5", "m3", "C"}},
                  false);
    showPanel();
    ASSERT_EQ(6, grid()->GetNumberRows());
    selectRows({0, 1, 2, 3, 4, 5});
    panel->updateChosenCells();
    EXPECT_EQ((std::vector<std::string>{"1|ONE|1", "2|TWO|2", "3|THREE|30"}),
              db.query("select id || '|' || name || '|' || qty from items where id <= 3 order by id"));
    EXPECT_EQ(0, grid()->GetNumberRows());
    EXPECT_TRUE(prompt.headings.empty());
}

TEST_F(ItemsTest, ADeleteThatBreaksAForeignKeyChangesNothing)
{
    compareItems();
    showPanel();
    RowWriter writer(*table(), "ITEMS", prompt);
    EXPECT_EQ("DELETE FROM ITEMS WHERE ID = ? ", writer.deleteSql());
    int openWhenShown = -1;
    prompt.onFailure = [&] { openWhenShown = db.openTransactionsElsewhere(); };

    selectRows({9, 10, 11});  // 12 goes first, then 11 fails on its part
    panel->deleteChosenRows();
    ASSERT_EQ(1u, prompt.failures.size());
    EXPECT_NE(std::string::npos, prompt.failures[0].find("FOREIGN KEY")) << prompt.failures[0];
    EXPECT_EQ(0, openWhenShown) << "rolled back before the error is shown";
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "10", "11", "12"}), db.query(itemIds));
    const std::vector<std::string> shown = gridRows();
    EXPECT_EQ((std::vector<std::string>{"M10", "M11", "M12"}),
              std::vector<std::string>(shown.end() - 3, shown.end()));
    EXPECT_EQ("Not found in input file (3)", panel->legendTexts()[4]);

    selectRows({9, 11});
    panel->deleteChosenRows();
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "11"}), db.query(itemIds));
    EXPECT_EQ("M11", gridRows().back());
    EXPECT_EQ("Not found in input file (1)", panel->legendTexts()[4]);
}

TEST_F(ItemsTest, AVirtualColumnLeftOutOfInsertKeepsTheColumnDefault)
{
    ComparedTable withDate("ITEMS", {{"ID", true}, {"NAME"}, {"MADE", false, ntVirtualOmitted}});
    withDate.compare(store, {{"40", "forty", std::nullopt}}, false);
    showPanel();
    RowWriter writer(*table(), "ITEMS", prompt);
    EXPECT_EQ("INSERT INTO ITEMS (ID, NAME) values (?, ?)", writer.insertSql());
    selectRows({0});
    panel->insertChosenRows();
    EXPECT_EQ(std::vector<std::string>{"forty|2024-01-01"},
              db.query("select name || '|' || made from items where id = 40"));
}

TEST_F(ItemsTest, RealPromptBoxes)
{
    // The row prompt as the user sees it: ticking the box and answering "&Commit".
    WriteBackMessageBoxes boxes(nullptr);
    bool autoSkip = false;
    WriteBackPrompt::RowAnswer answer = WriteBackPrompt::RowAnswer::skip;
    wxString heading;
    class Expect : public wxExpectModalBase<AdvancedMessageDialog, Expect>
    {
    public:
        explicit Expect(wxString& shown) : shown(&shown) {}

    protected:
        int OnInvoked(AdvancedMessageDialog* dlg) const override
        {
            if (wxCheckBox* box = findCheckBox(dlg))
            {
                *shown = box->GetLabel();
                box->SetValue(true);
            }
            return wxNO;
        }

    private:
        wxString* shown;
    };
    wxString checkLabel;
    wxTEST_DIALOG(answer = boxes.askRowFailed("Insert failed at row 3.", "Engine Message", autoSkip),
                  Expect(checkLabel));
    EXPECT_EQ(WriteBackPrompt::RowAnswer::commit, answer);
    EXPECT_TRUE(autoSkip);
    EXPECT_EQ("Automatically skip records", checkLabel);

    // The question before a Delete: "&Delete" goes on, anything else does not.
    class Answer : public wxExpectModalBase<AdvancedMessageDialog, Answer>
    {
    public:
        explicit Answer(int result) : result(result) {}

    protected:
        int OnInvoked(AdvancedMessageDialog*) const override { return result; }

    private:
        int result;
    };
    bool confirmed = false;
    wxTEST_DIALOG(confirmed = boxes.confirmDelete("Delete rows?", "Some may be in the file."),
                  Answer(wxOK));
    EXPECT_TRUE(confirmed);
    wxTEST_DIALOG(confirmed = boxes.confirmDelete("Delete rows?", "Some may be in the file."),
                  Answer(wxCANCEL));
    EXPECT_FALSE(confirmed);

    ShownMessageBox shown;
    wxTEST_DIALOG(boxes.showCommandFailed(IBPP::Exception("ctx", "boom")), CaptureMessageBox(shown));
    EXPECT_EQ("Database Error", shown.caption);
    EXPECT_TRUE(shown.message.StartsWith("Unexpected error while performing database operation:"));
}

namespace
{
class KeyTest : public ::testing::Test
{
protected:
    explicit KeyTest(const std::vector<std::string>& ddl) : db(ddl) { setQuoteNames(false); }
    ~KeyTest() override
    {
        delete frame;
        setQuoteNames(true);
    }
    ComparePanel* showPanel(const wxString& tableName)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "comparer test");
        panel = new ComparePanel(frame, &store, tableName);
        panel->setWriteBackPrompt(&prompt);
        return panel;
    }
    void selectRows(std::initializer_list<int> rows)
    {
        panel->getGrid()->ClearSelection();
        for (int row : rows)
            panel->getGrid()->SelectRow(row, true);
    }
    ComparerDatabase db;
    GridRowStore store;
    ScriptedPrompt prompt;
    wxFrame* frame = nullptr;
    ComparePanel* panel = nullptr;
};

class TwoColumnKeyTest : public KeyTest
{
protected:
    TwoColumnKeyTest()
        : KeyTest({"create table pairs (a integer not null, b varchar(5) not null, v integer,"
                   " primary key (a, b))",
                   "insert into pairs values (1, 'x', 1)", "insert into pairs values (1, 'y', 2)",
                   "insert into pairs values (2, 'x', 3)"})
    {
    }
};

const char* const big5678 = "12345678901234.5678";
const char* const big5679 = "12345678901234.5679";
const char* const big5680 = "12345678901234.5680";

class NumericKeyTest : public KeyTest
{
protected:
    NumericKeyTest()
        : KeyTest({"create table amounts (amount numeric(18,4) not null primary key,"
                   " price numeric(18,4), note varchar(10))",
                   std::string("insert into amounts values (") + big5678 + ", " + big5678 + ", 'a')",
                   std::string("insert into amounts values (") + big5680 + ", " + big5680 + ", 'b')"})
    {
    }
    std::vector<std::string> amounts()
    {
        return db.query("select amount || '|' || price || '|' || note from amounts order by amount");
    }
};

class LooseKeyTest : public KeyTest
{
protected:
    LooseKeyTest()
        : KeyTest({"create table stock (id integer not null primary key, name varchar(10), qty integer)",
                   "insert into stock values (1, 'dup', 1)", "insert into stock values (2, 'dup', 2)",
                   "insert into stock values (3, 'solo', 3)"})
    {
    }
    std::vector<std::string> stock()
    {
        return db.query("select id || '|' || name || '|' || qty from stock order by id");
    }
};
} // namespace

TEST_F(TwoColumnKeyTest, DeleteBindsBothKeyCellsInColumnOrder)
{
    ComparedTable pairs("PAIRS", {{"A", true}, {"B", true}, {"V"}});
    pairs.compare(store, {{"1", "x", "1"}});
    showPanel("PAIRS");
    ASSERT_EQ(2, store.getStateCount(RecordState::NotInInputFile));
    RowWriter writer(*panel->getGrid()->getDataGridTable(), "PAIRS", prompt);
    EXPECT_EQ("DELETE FROM PAIRS WHERE A = ?  AND B = ? ", writer.deleteSql());
    setQuoteNames(true);
    EXPECT_EQ("DELETE FROM \"PAIRS\" WHERE \"A\" = ?  AND \"B\" = ? ", writer.deleteSql());

    selectRows({1, 2});
    panel->deleteChosenRows();
    EXPECT_EQ(std::vector<std::string>{"1|x|1"},
              db.query("select a || '|' || b || '|' || v from pairs"));
    EXPECT_EQ(1, panel->getGrid()->GetNumberRows());
    EXPECT_EQ(0, store.getStateCount(RecordState::NotInInputFile));
}

TEST_F(NumericKeyTest, EighteenDigitsAreKeptExactly)
{
    // 5678 and 5679 are the same double: kept exactly they differ.
    ComparedTable compared("AMOUNTS", {{"AMOUNT", true}, {"PRICE"}, {"NOTE"}});
    compared.compare(store, {{big5678, big5679, "A"}});
    showPanel("AMOUNTS");
    DataGridTable* table = panel->getGrid()->getDataGridTable();
    ASSERT_EQ(3, table->GetNumberRows());
    EXPECT_EQ(big5678, table->GetValue(0, 0));
    EXPECT_EQ(big5679, table->GetValue(0, 1));
    EXPECT_EQ(big5678, table->GetValue(1, 1));
    EXPECT_TRUE(table->isUpdatableCell(0, 1)) << "the prices differ";
    EXPECT_EQ(big5680, table->GetValue(2, 0));

    // The Update finds its row by the exact key and writes the exact price.
    selectRows({0, 1});
    panel->updateChosenCells();
    EXPECT_TRUE(prompt.headings.empty());
    EXPECT_EQ((std::vector<std::string>{std::string(big5678) + "|" + big5679 + "|A",
                                        std::string(big5680) + "|" + big5680 + "|b"}),
              amounts());

    // The Delete of the row not in the input removes that row alone.
    selectRows({0});
    ASSERT_EQ(8, table->getRowState(0));
    panel->deleteChosenRows();
    EXPECT_EQ((std::vector<std::string>{std::string(big5678) + "|" + big5679 + "|A"}), amounts());
}

TEST_F(LooseKeyTest, AKeyThatIsNotUniqueFailsTheRowAndChangesNothing)
{
    ComparedTable byName("STOCK", {{"NAME", true}, {"QTY"}});
    // The comparison itself warns that the key matches two rows.
    wxTEST_DIALOG(byName.compare(store, {{"dup", "5"}}, false),
                  wxExpectModal<RecordDialog>(wxID_OK));
    showPanel("STOCK");
    ASSERT_EQ(2, panel->getGrid()->GetNumberRows());
    prompt.answers = {{Answer::commit}};
    selectRows({0, 1});
    panel->updateChosenCells();
    ASSERT_EQ(1u, prompt.headings.size());
    EXPECT_EQ("Update failed at row 1.", prompt.headings[0]);
    EXPECT_NE(wxNOT_FOUND, prompt.messages[0].Find("2 rows")) << prompt.messages[0];
    EXPECT_EQ((std::vector<std::string>{"1|dup|1", "2|dup|2", "3|solo|3"}), stock());
    EXPECT_EQ(2, panel->getGrid()->GetNumberRows()) << "the pair stays";
    EXPECT_TRUE(panel->getGrid()->getDataGridTable()->isUpdatableCell(0, 1));

    // The rows not in the input: deleting one 'dup' would delete both.
    store.clear();
    delete frame;
    frame = nullptr;
    byName.compare(store, {}, true);
    showPanel("STOCK");
    ASSERT_EQ(3, store.getStateCount(RecordState::NotInInputFile));
    prompt = ScriptedPrompt();
    prompt.answers = {{Answer::skip}};
    selectRows({0});
    panel->deleteChosenRows();
    ASSERT_EQ(1u, prompt.headings.size());
    EXPECT_EQ("Delete failed at row 1.", prompt.headings[0]);
    EXPECT_EQ((std::vector<std::string>{"1|dup|1", "2|dup|2", "3|solo|3"}), stock());
    EXPECT_EQ(3, panel->getGrid()->GetNumberRows());
    EXPECT_EQ(0, db.openTransactionsElsewhere());
}

TEST_F(ItemsTest, ButtonsAreEnabledForWhatTheChosenRowsOffer)
{
    compareItems();
    showPanel();
    struct Case
    {
        std::vector<int> rows;  // selected whole; none: the cursor at (cursorRow, cursorCol)
        int cursorRow, cursorCol;
        bool insert, update, remove;
    } cases[] = {
        {{5}, 0, 0, true, false, false},
        {{9, 10}, 0, 0, false, false, true},
        {{0, 5, 9}, 0, 0, true, false, true},
        {{1, 2}, 0, 0, false, true, false},
        {{}, 1, cName, false, true, false},   // a differing cell of an input row
        {{}, 2, cName, false, false, false},  // the table row's cell is not written
        {{}, 5, cName, true, false, false},   // the cursor's row is the chosen row
    };
    for (const Case& c : cases)
    {
        grid()->ClearSelection();
        grid()->SetGridCursor(c.cursorRow, c.cursorCol);
        for (int row : c.rows)
            grid()->SelectRow(row, true);
        EXPECT_EQ(c.insert, enabled(panel->getInsertButton())) << c.cursorRow << "/" << c.rows.size();
        EXPECT_EQ(c.update, enabled(panel->getUpdateButton())) << c.cursorRow << "/" << c.rows.size();
        EXPECT_EQ(c.remove, enabled(panel->getDeleteButton())) << c.cursorRow << "/" << c.rows.size();
    }
}

TEST_F(ItemsTest, AFailedUpdateOfTheCursorCellIsShownWithoutARowPrompt)
{
    items.compare(store, {{"2", "two", "-5", "2.5", "m2", "B"}, {"3", "three", "-3", "3.5", "m3", "C"}},
                  false);
    showPanel();
    ASSERT_EQ(4, grid()->GetNumberRows());
    int openWhenShown = -1;
    prompt.onFailure = [&] { openWhenShown = db.openTransactionsElsewhere(); };
    grid()->ClearSelection();
    grid()->SetGridCursor(0, cQty);
    panel->updateChosenCells();
    EXPECT_TRUE(prompt.headings.empty());
    ASSERT_EQ(1u, prompt.failures.size());
    EXPECT_EQ(0, openWhenShown);

    // Chosen by selection, the same failure is a row prompt.
    prompt.answers = {{Answer::skip}, {Answer::commit}};
    selectRows({0, 1, 2, 3});
    panel->updateChosenCells();
    EXPECT_EQ((std::vector<wxString>{"Update failed at row 2.", "Update failed at row 1."}),
              prompt.headings);
    EXPECT_EQ((std::vector<std::string>{"2|2", "3|3"}),
              db.query("select id || '|' || qty from items where id in (2, 3) order by id"));
    EXPECT_EQ(4, grid()->GetNumberRows());
}

TEST_F(ItemsTest, ARowChangedBehindTheComparerIsAFailedRow)
{
    compareItems();
    showPanel();
    // Another tab or the SQL dialog removed rows after the comparison.
    db.tdb.run({"delete from items where id in (3, 12)"});
    prompt.answers = {{Answer::skip}, {Answer::skip}};
    selectRows({3, 4});
    panel->updateChosenCells();
    selectRows({11});
    panel->deleteChosenRows();
    EXPECT_EQ((std::vector<wxString>{"Update failed at row 3.", "Delete failed at row 10."}),
              prompt.headings);
    EXPECT_NE(wxNOT_FOUND, prompt.messages[0].Find("No row")) << prompt.messages[0];
    EXPECT_EQ(12, grid()->GetNumberRows()) << "the rows stay";
    EXPECT_EQ((std::vector<std::string>{"1", "2", "10", "11"}), db.query(itemIds));
}

TEST_F(ItemsTest, EveryCommandClearsTheSelectionSoTheNextOneActsOnlyOnWhatIsChosen)
{
    // Rows chosen by dragging over their labels form one block. The grid keeps a block's
    // last row when that row is removed, so the row that slides up into it would be
    // chosen without the user's doing: after a command nothing stays selected, and the
    // cursor does not stand in for a choice until the user places it again.
    struct Case
    {
        const char* what;
        int top, bottom;  // the rows selected whole
        std::vector<ScriptedPrompt::Answer> answers;
        void (*command)(ComparePanel&);
        std::vector<std::string> gridAfter;
    } cases[] = {
        // 6 goes in, 5 breaks the CHECK and is skipped, 4 goes in; 7 was never chosen.
        {"insert", 5, 7, {{Answer::skip}}, [](ComparePanel& p) { p.insertChosenRows(); },
         {"I1", "D2", "d2", "D3", "d3", "N5", "N7", "M10", "M11", "M12"}},
        // Pair 3 is written whole and leaves; the table row of pair 2 has nothing to write.
        {"update", 2, 4, {}, [](ComparePanel& p) { p.updateChosenCells(); },
         {"I1", "D2", "d2", "N4", "N5", "N6", "N7", "M10", "M11", "M12"}},
        // Row 8 is New and passed over; 10 goes.
        {"delete", 8, 9, {}, [](ComparePanel& p) { p.deleteChosenRows(); },
         {"I1", "D2", "d2", "D3", "d3", "N4", "N5", "N6", "N7", "M11", "M12"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        compareAfresh({"delete from items where id between 4 and 9",
                       "update items set name = 'three' where id = 3",
                       "update or insert into items (id, name, qty, price, memo, code) values"
                       " (10, 'ten', 10, 10, 'm10', 'X')"});
        prompt.answers = c.answers;
        grid()->SetGridCursor(0, cId);
        grid()->ClearSelection();
        grid()->SelectBlock(c.top, 0, c.bottom, grid()->GetNumberCols() - 1);

        c.command(*panel);
        ASSERT_EQ(c.gridAfter, gridRows());
        EXPECT_EQ(c.answers.size(), prompt.headings.size());
        EXPECT_FALSE(grid()->IsSelection());
        EXPECT_TRUE(grid()->getSelectedRows().empty()) << "not even the cursor row";
        const std::vector<std::string> idsAfter = db.query(itemIds);

        // A second click of each button, with no new choice, writes nothing.
        prompt = ScriptedPrompt();
        panel->insertChosenRows();
        panel->updateChosenCells();
        panel->deleteChosenRows();
        EXPECT_EQ(c.gridAfter, gridRows());
        EXPECT_EQ(idsAfter, db.query(itemIds));
        EXPECT_TRUE(prompt.headings.empty());
        EXPECT_TRUE(prompt.failures.empty());
    }
}

TEST_F(ItemsTest, AWriteBackEndingAtTheLastRowsLeavesTheGridConsistentWhateverEachRowGave)
{
    // Rows chosen up to the grid's last row, with every mix of rows written, skipped at
    // the prompt and failed. The grid keeps a selected block's last row when that row is
    // removed: clearing such a block afterwards reached past the grid's end, and the
    // toolkit's assertion (which fails the test here) offered to end the program.
    using Records = std::vector<std::vector<Text>>;
    const std::vector<Text> one = {"1", "one", "1", "1.5", "m1", "A"};
    // I1 N4 N5 N6: 5 breaks the CHECK.
    const Records newRows = {one,
                             {"4", "four", "4", "4", "m4", "D"},
                             {"5", "five", "-1", "5", "m5", "E"},
                             {"6", "six", "6", "6", "m6", "F"}};
    // I1 D2 d2 D3 d3: the QTY of 2 breaks the CHECK, the NAME of 3 goes in.
    const Records pairs = {one, {"2", "two", "-5", "2.5", "m2", "B"}, {"3", "THREE", "3", "3.5", "m3", "C"}};
    // I1 and the rows M2 M3 M10 M11 M12 in the order the table gives them, which its
    // refills between the cases may change: "{n}" in a change behind the comparer stands
    // for the ID of the grid's row n, and the rows left after a command are given by
    // where they stood before it.
    const Records notInInput = {one};
    enum Command
    {
        insert,
        update,
        remove
    };
    struct Case
    {
        const char* what;
        Command command;
        const Records* records;
        std::vector<std::string> behind;  // changes to the table after the comparison
        std::vector<int> rows;            // {top, bottom}: one block; more: rows one by one
        std::vector<ScriptedPrompt::Answer> answers;
        size_t failures;  // commands that failed as a whole
        std::vector<int> gridAfter;  // the rows left, by where they stood before
    } cases[] = {
        {"insert: the last written, the one before skipped", insert, &newRows, {}, {2, 3},
         {{Answer::skip}}, 0, {0, 1, 2}},
        {"insert: written, skipped, written", insert, &newRows, {}, {1, 3}, {{Answer::skip}}, 0,
         {0, 2}},
        {"insert: the last written, commit at the failure", insert, &newRows, {}, {1, 3},
         {{Answer::commit}}, 0, {0, 1, 2}},
        {"insert: the last written, then rolled back", insert, &newRows, {}, {1, 3},
         {{Answer::rollback}}, 0, {0, 1, 2, 3}},
        {"insert: rows chosen one by one", insert, &newRows, {}, {3, 2, 1},
         {{Answer::skip, true}}, 0, {0, 2}},
        {"insert: the whole grid, a row of another state passed over", insert, &newRows, {},
         {0, 3}, {{Answer::skip}}, 0, {0, 2}},
        {"update: the last pair written, the one before skipped", update, &pairs, {}, {1, 4},
         {{Answer::skip}}, 0, {0, 1, 2}},
        {"update: the last pair written, then rolled back", update, &pairs, {}, {1, 4},
         {{Answer::rollback}}, 0, {0, 1, 2, 3, 4}},
        {"update: pairs chosen one by one", update, &pairs, {}, {4, 3, 2, 1}, {{Answer::skip}}, 0,
         {0, 1, 2}},
        {"delete: the last rows written, the one before skipped", remove, &notInInput,
         {"delete from parts", "delete from items where id = {2}"}, {2, 5}, {{Answer::skip}}, 0,
         {0, 1, 2}},
        {"delete: the last row skipped, the ones before written", remove, &notInInput,
         {"delete from parts", "delete from items where id = {5}"}, {3, 5}, {{Answer::skip}}, 0,
         {0, 1, 2, 5}},
        {"delete: the last row written, the command failed at the one before", remove,
         &notInInput, {"delete from parts", "insert into parts values (1, {4})"}, {4, 5}, {}, 1,
         {0, 1, 2, 3, 4, 5}},
        {"delete: rows chosen one by one", remove, &notInInput, {"delete from parts"}, {5, 4, 1},
         {}, 0, {0, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        db.tdb.run({"delete from parts", "delete from items",
                    "insert into items (id, name, qty, price, memo, code) values (1, 'one', 1, 1.5, 'm1', 'A')",
                    "insert into items (id, name, qty, price, memo, code) values (2, 'two', 2, 2.5, 'm2', 'B')",
                    "insert into items (id, name, qty, price, memo, code) values (3, 'three', 3, 3.5, 'm3', 'C')",
                    "insert into items (id, name, qty, price, memo, code) values (10, 'ten', 10, 10, 'm10', 'X')",
                    "insert into items (id, name, qty, price, memo, code) values (11, 'eleven', 11, 11, 'm11', 'Y')",
                    "insert into items (id, name, qty, price, memo, code) values (12, 'twelve', 12, 12, 'm12', 'Z')",
                    "insert into parts values (1, 11)"});
        delete frame;
        frame = nullptr;
        store.clear();
        items.compare(store, *c.records, c.command == remove);
        showPanel();
        const std::vector<std::string> before = gridRows();
        std::vector<std::string> behind = c.behind;
        for (std::string& statement : behind)
        {
            const size_t at = statement.find('{');
            if (at != std::string::npos)
            {
                const size_t row = std::stoul(statement.substr(at + 1));
                statement.replace(at, statement.find('}', at) + 1 - at, before.at(row).substr(1));
            }
        }
        if (!behind.empty())
            db.tdb.run(behind);
        std::vector<std::string> gridAfter;
        for (int row : c.gridAfter)
            gridAfter.push_back(before.at(row));
        prompt = ScriptedPrompt();
        prompt.answers = c.answers;

        const int last = grid()->GetNumberRows() - 1;
        grid()->SetGridCursor(last, cName);
        grid()->ClearSelection();
        if (c.rows.size() == 2)
            grid()->SelectBlock(c.rows[0], 0, c.rows[1], grid()->GetNumberCols() - 1);
        else
            for (int row : c.rows)
                grid()->SelectRow(row, true);
        ASSERT_TRUE(grid()->IsInSelection(last, 0));

        if (c.command == insert)
            panel->insertChosenRows();
        else if (c.command == update)
            panel->updateChosenCells();
        else
            panel->deleteChosenRows();

        EXPECT_EQ(gridAfter, gridRows());
        EXPECT_EQ(c.answers.size(), prompt.headings.size());
        EXPECT_EQ(c.failures, prompt.failures.size());
        EXPECT_EQ(store.getRowCount(), grid()->GetNumberRows());
        EXPECT_FALSE(grid()->IsSelection());
        EXPECT_LT(grid()->GetGridCursorRow(), grid()->GetNumberRows());
        EXPECT_GE(grid()->GetGridCursorRow(), 0);
        // The grid paints as it now is, and the next click finds nothing stale chosen.
        frame->Show();
        grid()->Refresh();
        grid()->Update();
        EXPECT_TRUE(grid()->getSelectedRows().empty());
        EXPECT_EQ(0, db.openTransactionsElsewhere());
    }
}


// The user clicked row label 1 (the file's row of pair 2) and pressed Update, or chose
// a new row and pressed Insert, or a row not in the file and pressed Delete. Then
// nothing is marked, and no button acts until the user picks a row again.
TEST_F(ItemsTest, AfterAWriteBackNoButtonActsUntilTheUserPicksARow)
{
    struct Case
    {
        const char* what;
        const char* row;  // the row chosen, as gridRows names it
        wxButton* (ComparePanel::*button)() const;
        std::vector<std::string> gridAfter;
        std::vector<std::string> idsAfter;
    } cases[] = {
        {"update", "D2", &ComparePanel::getUpdateButton,
         {"I1", "D3", "d3", "N4", "N5", "N6", "N7", "M10", "M11", "M12"},
         {"1", "2", "3", "10", "11", "12"}},
        {"insert", "N4", &ComparePanel::getInsertButton,
         {"I1", "D2", "d2", "D3", "d3", "N5", "N6", "N7", "M10", "M11", "M12"},
         {"1", "2", "3", "4", "10", "11", "12"}},
        {"delete", "M12", &ComparePanel::getDeleteButton,
         {"I1", "D2", "d2", "D3", "d3", "N4", "N5", "N6", "N7", "M10", "M11"},
         {"1", "2", "3", "10", "11"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        compareAfresh({"delete from items where id between 4 and 9",
                       "update items set name = 'two', qty = 2 where id = 2",
                       "update or insert into items (id, name, qty, price, memo, code) values"
                       " (10, 'ten', 10, 10, 'm10', 'X')",
                       "update or insert into items (id, name, qty, price, memo, code) values"
                       " (12, 'twelve', 12, 12, 'm12', 'Z')"});
        frame->Show();
        for (wxButton* button :
             {panel->getInsertButton(), panel->getUpdateButton(), panel->getDeleteButton()})
            EXPECT_FALSE(enabled(button)) << "nothing picked yet";

        // The rows the table gives in an order of its own: compared as sets.
        auto shown = [&] {
            std::vector<std::string> rows = gridRows();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        std::vector<std::string> gridAfter = c.gridAfter;
        std::sort(gridAfter.begin(), gridAfter.end());
        const std::vector<std::string> first = gridRows();
        const auto chosen = std::find(first.begin(), first.end(), c.row);
        ASSERT_NE(first.end(), chosen);
        selectRows({int(chosen - first.begin())});
        ASSERT_TRUE(enabled((panel->*c.button)()));
        press((panel->*c.button)());
        ASSERT_EQ(gridAfter, shown());
        ASSERT_EQ(c.idsAfter, db.query(itemIds));

        EXPECT_TRUE(cellsDrawnSelected(*grid()).empty());
        EXPECT_TRUE(grid()->getSelectedRows().empty());
        for (wxButton* button :
             {panel->getInsertButton(), panel->getUpdateButton(), panel->getDeleteButton()})
        {
            EXPECT_FALSE(enabled(button)) << button->GetLabel();
            press(button);
        }
        EXPECT_EQ(gridAfter, shown()) << "no press wrote anything";
        EXPECT_EQ(c.idsAfter, db.query(itemIds));
        EXPECT_TRUE(prompt.headings.empty() && prompt.failures.empty());

        // The user picks a row not in the file: it is drawn as chosen, and Delete
        // deletes it.
        const std::vector<std::string> before = gridRows();
        const int missing = int(std::find(before.begin(), before.end(), "M10") - before.begin());
        ASSERT_LT(size_t(missing), before.size());
        clickCell(*grid(), missing, cName);
        EXPECT_FALSE(grid()->IsSelection());
        EXPECT_TRUE(enabled(panel->getDeleteButton()));
        EXPECT_FALSE(enabled(panel->getInsertButton()));
        const std::vector<std::string> drawn = cellsDrawnSelected(*grid());
        ASSERT_EQ(size_t(grid()->GetNumberCols()), drawn.size());
        EXPECT_EQ(std::to_string(missing) + ":0", drawn.front());
        press(panel->getDeleteButton());
        std::vector<std::string> rowsLeft = before;
        rowsLeft.erase(rowsLeft.begin() + missing);
        EXPECT_EQ(rowsLeft, gridRows());
        std::vector<std::string> ids = c.idsAfter;
        ids.erase(std::find(ids.begin(), ids.end(), "10"));
        EXPECT_EQ(ids, db.query(itemIds));
    }
}

// Where the cursor stands in for a selection, what it chooses is drawn as selected: the
// whole row that Insert or Delete would take, the single cell of a pair's row that
// Update would write. A selection of whole rows takes its place.
TEST_F(ItemsTest, WhatTheCursorChoosesIsDrawnAsSelected)
{
    // The screen is read: no other test's window may lie over this one.
    if (ranInAChildOnOwnDisplay(1280, 1024))
        return;
    compareItems();
    showPanel();
    frame->SetClientSize(800, 450);  // every cell in sight
    frame->Show();
    const std::string cols = std::to_string(grid()->GetNumberCols());
    auto wholeRow = [&](int row) {
        std::vector<std::string> cells;
        for (int col = 0; col < grid()->GetNumberCols(); ++col)
            cells.push_back(std::to_string(row) + ":" + std::to_string(col));
        return cells;
    };
    EXPECT_TRUE(cellsDrawnSelected(*grid()).empty()) << "nothing chosen yet";

    clickCell(*grid(), 5, cName);  // a new record
    EXPECT_EQ(wholeRow(5), cellsDrawnSelected(*grid()));
    clickCell(*grid(), 10, cQty);  // a row not in the file
    EXPECT_EQ(wholeRow(10), cellsDrawnSelected(*grid()));
    clickCell(*grid(), 0, cQty);  // an identical record
    EXPECT_EQ(wholeRow(0), cellsDrawnSelected(*grid()));
    clickCell(*grid(), 1, cQty);  // a differing cell of the file's row of a pair
    EXPECT_EQ(std::vector<std::string>{"1:" + std::to_string(cQty)}, cellsDrawnSelected(*grid()));
    clickCell(*grid(), 1, cId);  // the key, one cell over both rows of the pair
    EXPECT_EQ(std::vector<std::string>{"1:0"}, cellsDrawnSelected(*grid()));

    // A whole row selected: that row alone.
    clickCell(*grid(), 5, cName);
    grid()->SelectRow(9);
    EXPECT_EQ(wholeRow(9), cellsDrawnSelected(*grid()));
    // Cells of a row selected around the cursor: its row stands in, and is drawn.
    grid()->ClearSelection();
    grid()->SelectBlock(5, cName, 5, cQty);
    EXPECT_EQ(wholeRow(5), cellsDrawnSelected(*grid()));
    EXPECT_EQ(std::vector<int>{5}, grid()->getSelectedRows());
    // Cells elsewhere: the cursor's row does not stand in.
    grid()->ClearSelection();
    grid()->SelectBlock(6, cName, 7, cQty);
    EXPECT_TRUE(grid()->getSelectedRows().empty());
    EXPECT_FALSE(enabled(panel->getInsertButton()));

    // As painted: the chosen row has the selection's colour on the screen. A window is
    // painted some time after it is shown: it is read again until it shows the colour,
    // for a while.
    grid()->ClearSelection();
    clickCell(*grid(), 5, cName);
    std::vector<std::string> shown;
    for (wxStopWatch waited; waited.Time() < 10000 && shown != wholeRow(5);)
        shown = cellsShownChosen(*grid());
    EXPECT_EQ(wholeRow(5), shown);
}
