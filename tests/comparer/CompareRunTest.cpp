// The comparer window as a compare run of the main window opens it: a CSV file
// compared with a table, the differences shown, chosen rows written back, and nothing
// of one comparison left when the next one starts.
#include "../app/AppDatabase.h"
#include "../app/ScriptedRunDialogs.h"
#include "../model/InputTreeFixture.h"
#include "ComparedTables.h"

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "app/MainFrame.h"
#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "comparer/DataGridTable.h"
#include "engine/ImportOptionsDialog.h"

namespace
{
// Row 1 matches the CSV, row 2 differs in NAME and in the last digit of an 18-digit PRICE, and row
// 4 is absent from the file. NOTE is a text blob, so its text has to reach the grid with the run's
// data.
const std::vector<std::string> stockTable = {
    "create table STOCK (ID integer not null primary key, NAME varchar(10),"
    " PRICE numeric(18,4), NOTE blob sub_type 1)",
    "insert into STOCK values (1, 'Same', 1.5, 'n1')",
    "insert into STOCK values (2, 'Old', 12345678901234.5678, 'n2')",
    "insert into STOCK values (4, 'Gone', 4, 'only in table')"};
// Besides rows 1 and 2, the CSV has a row 3 that the table lacks. The run therefore yields one
// record of each state: 1 identical, 2 different, 3 new and 4 not found in the input file.
const char* const stockCsv = "ID,NAME,PRICE,NOTE\n1,Same,1.5,n1\n2,New,12345678901234.5679,n2\n"
                             "3,Fresh,3.25,n3\n";

class CompareRunTest : public ::testing::Test
{
protected:
    // db is built in the member initializer, so STOCK exists before the body analyses the CSV,
    // loads the database tree and maps the nodes. The scripted run dialogs are installed before
    // any run, so the comparer window reaches the script.
    CompareRunTest() : db(stockTable)
    {
        frame = new MainFrame();
        frame->setRunDialogs(std::make_unique<ScriptedRunDialogs>(script));
        frame->getSettings() = input_tree_test::csvSettings(
            input_tree_test::writeFile(stockCsv, "STOCK.csv"), true);
        frame->getSettings().setSetting("case", "1");
        EXPECT_TRUE(frame->analyzeCsvInput(frame->getSettings().getSetting("input_file")));
        frame->loadDatabaseTree(nullptr, wxString());
        frame->mapNodesAutomatically(frame->getInputTree()->GetRootItem());
    }
    // The frame is deleted in the body, before the members (db among them) are destroyed.
    ~CompareRunTest() override { delete frame; }

    // After this returns, the comparer window is gone (see the second test). A test can only look
    // at the window inside script.onComparison.
    bool compare() { return runFullComparison(*frame); }

    // Counts the top-level windows that are CompareDialogs, so a test can tell whether a comparer
    // window outlived its run.
    int comparerWindows()
    {
        int n = 0;
        for (wxWindow* w : wxTopLevelWindows)
            n += dynamic_cast<CompareDialog*>(w) != nullptr;
        return n;
    }

    AppDatabase db;
    // Tests set onComparison on it after setup and read its log once the run is over.
    RunScript script;
    MainFrame* frame;
};
} // namespace

TEST_F(CompareRunTest, AFileComparedShowsItsDifferencesAndWritesChosenRowsBack)
{
    ScriptedPrompt prompt;
    // An ASSERT in this lambda only leaves the lambda, not the test; the checks after compare()
    // still run.
    script.onComparison = [&](CompareDialog& dialog) {
        wxAuiNotebook* notebook = dialog.getNotebook();
        ASSERT_EQ(1u, notebook->GetPageCount());
        EXPECT_EQ("STOCK", notebook->GetPageText(0));
        auto* panel = dynamic_cast<ComparePanel*>(notebook->GetPage(0));
        ASSERT_TRUE(panel);
        // prompt has no scripted answers, so any row question fails the test, and the empty lists
        // are checked after the run.
        panel->setWriteBackPrompt(&prompt);
        EXPECT_EQ((std::vector<wxString>{"Showing records that are:", "Identical (1)", "Different (1)",
                                         "New (1)", "Not found in input file (1)"}),
                  panel->legendTexts());
        DataGrid* grid = panel->getGrid();
        DataGridTable* table = grid->getDataGridTable();
        // Rows: Identical 1, the pair of 2, New 3, not in the input 4.
        ASSERT_EQ(5, grid->GetNumberRows());
        // Grid row 1 is the input half of the pair (the CSV's ...5679), and row 2 is the table
        // half (...5678).
        EXPECT_EQ("12345678901234.5679", table->GetValue(1, 2));
        EXPECT_EQ("12345678901234.5678", table->GetValue(2, 2));
        EXPECT_TRUE(table->isUpdatableCell(1, 2)) << "one digit in the 18th place differs";
        EXPECT_EQ("only in table", table->GetValue(4, 3)) << "the blob's text came with the run";

        // The update takes the pair out of the grid, so row 1 becomes the New row 3. Inserting it
        // leaves the row not found in the file as the last row, and that row is deleted.
        // Afterwards only the identical row remains.
        grid->SelectRow(1);
        panel->updateChosenCells();
        grid->ClearSelection();
        grid->SelectRow(1);  // the new row, now that the pair has gone
        panel->insertChosenRows();
        grid->ClearSelection();
        grid->SelectRow(grid->GetNumberRows() - 1);
        panel->deleteChosenRows();
        EXPECT_EQ((std::vector<wxString>{"Showing records that are:", "Identical (1)", "Different (0)",
                                         "New (0)", "Not found in input file (0)"}),
                  panel->legendTexts());
    };
    // Row 2 takes both NAME and PRICE from the file, row 3 is inserted, and row 4 is gone.
    // NUMERIC(18,4) reads back with four decimals, so 3.25 shows as 3.2500.
    EXPECT_TRUE(compare());
    EXPECT_EQ(std::vector<std::string>{"comparison"}, script.log);
    EXPECT_TRUE(prompt.headings.empty() && prompt.failures.empty());
    EXPECT_EQ((std::vector<std::string>{"1|Same|1.5000|n1", "2|New|12345678901234.5679|n2",
                                        "3|Fresh|3.2500|n3"}),
              db.rows("select ID || '|' || NAME || '|' || PRICE || '|' || cast(NOTE as varchar(20))"
                      " from STOCK order by ID"));
}

TEST_F(CompareRunTest, ASecondComparisonFindsNothingOfTheFirst)
{
    CompareDialog* first = nullptr;
    bool firstDestroyed = false;
    script.onComparison = [&](CompareDialog& dialog) {
        first = &dialog;
        // The check on the event object keeps destroy events from other windows out of the flag.
        // Skip lets the normal handling of the event go on.
        dialog.Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == first)
                firstDestroyed = true;
            event.Skip();
        });
    };
    EXPECT_TRUE(compare());
    EXPECT_TRUE(firstDestroyed) << "the window goes when the run ends";
    EXPECT_EQ(0, comparerWindows());

    int shown = 0;
    script.onComparison = [&](CompareDialog& dialog) {
        EXPECT_EQ(1, comparerWindows()) << "only the window of this comparison";
        ASSERT_EQ(1u, dialog.getResultStores().size());
        GridRowStore* store = dialog.getResultStores().begin()->second;
        // The same rows again, counted once: nothing carried over.
        EXPECT_EQ(5, store->getRowCount());
        EXPECT_EQ(1, store->getStateCount(RecordState::New));
        ++shown;
    };
    EXPECT_TRUE(compare());
    EXPECT_EQ(0, comparerWindows());
    EXPECT_EQ(1, shown);
}
