// Records the comparison refused (skipped at the record prompt, or by an answer it
// remembered for their kind) are in the file all the same: the table rows their keys
// name are never offered as missing from it, so Delete cannot remove them, and Insert
// and Update write nothing of them. A record whose key cannot be read names rows no one
// can know: the comparer says so before anything is deleted.
#include "../app/AppDatabase.h"
#include "../app/ScriptedRunDialogs.h"
#include "../model/InputTreeFixture.h"
#include "AnsweredBox.h"
#include "ComparedTables.h"
#include "OwnDisplayChild.h"

#include <algorithm>

#include <wx/aui/auibook.h>
#include <wx/stattext.h>

#include "app/MainFrame.h"
#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "comparer/DataGridTable.h"
#include "engine/RememberingPrompt.h"

namespace
{
const std::vector<std::string> valuesTable = {
    "create table VALS (ID integer not null primary key, N integer, D date,"
    " X double precision, V varchar(10))",
    "insert into VALS values (1, 1, '2024-01-01', 1.5, 'a')",
    "insert into VALS values (2, 2, '2024-01-02', 2.5, 'b')",
    "insert into VALS values (3, 3, '2024-01-03', 3.5, 'c')",
    "insert into VALS values (4, 4, '2024-01-04', 4.5, 'd')",
    "insert into VALS values (5, 5, '2024-01-05', 5.5, 'e')",
    "insert into VALS values (6, 6, '2024-01-06', 6.5, 'f')",
    "insert into VALS values (7, 7, '2024-01-07', 7.5, 'g')",
    "insert into VALS values (10, 10, '2024-01-10', 10.5, 'j')"};

// The table's rows as "ID|N|D|X|V".
const char* const valuesRows
    = "select ID || '|' || N || '|' || D || '|' || X || '|' || V from VALS order by ID";

// The program's record prompt over a window that answers "Skip record" from a script:
// with "Always show this type of message" ticked (asked again next time), or cleared
// (the answer is remembered for the kind). A question beyond the script stops the run.
struct SkippingPrompt
{
    std::vector<bool> alwaysShow;  // one per question, in turn
    std::vector<std::string> questions;
    RememberingPrompt prompt{
        [this](const InputRecord&, const wxString& message, bool, bool) {
            questions.push_back(message.utf8_string());
            if (questions.size() > alwaysShow.size())
                return RememberingPrompt::Answer{wxID_CANCEL, true};
            return RememberingPrompt::Answer{wxID_OK, alwaysShow[questions.size() - 1]};
        },
        [](const wxString&, const wxString&) { return false; }};
};

class RefusedRecordsTest : public ::testing::Test
{
protected:
    RefusedRecordsTest() : db(valuesTable) {}
    ~RefusedRecordsTest() override { delete frame; }

    // The frame with csv analysed and mapped to VALS; empty values are no NULL.
    void applyCsv(const std::string& csv)
    {
        delete frame;
        frame = new MainFrame();
        frame->setRunDialogs(std::make_unique<ScriptedRunDialogs>(script));
        ProjectSettings settings
            = input_tree_test::csvSettings(input_tree_test::writeFile(csv, "VALS.csv"), true);
        settings.setSetting("empty_as_null", "0");
        settings.setSetting("case", "1");
        frame->getSettings() = settings;
        ASSERT_TRUE(frame->analyzeCsvInput(frame->getSettings().getSetting("input_file")));
        frame->loadDatabaseTree(nullptr, wxString());
        frame->mapNodesAutomatically(frame->getInputTree()->GetRootItem());
    }

    // The comparison's one panel, with the write-back's questions scripted.
    ComparePanel* panelOf(CompareDialog& dialog)
    {
        wxAuiNotebook* notebook = dialog.getNotebook();
        EXPECT_EQ(1u, notebook->GetPageCount());
        auto* panel = dynamic_cast<ComparePanel*>(notebook->GetPage(0));
        if (panel)
            panel->setWriteBackPrompt(&writeBack);
        return panel;
    }

    // The grid's rows: state letter (N, I, D input row, d table row, M) and ID.
    static std::vector<std::string> gridRows(ComparePanel& panel)
    {
        DataGridTable* table = panel.getGrid()->getDataGridTable();
        std::vector<std::string> out;
        for (int r = 0; r < table->GetNumberRows(); ++r)
        {
            const int state = table->getRowState(r);
            const char* letter = state == 1 ? "N" : state == 2 ? "I" : state == 8 ? "M"
                                 : table->getStore()->getRow(r).isInputRowOfPair() ? "D" : "d";
            out.push_back(letter + table->GetValue(r, 0).utf8_string());
        }
        return out;
    }

    // Every row chosen for each command in turn, as selecting them all and pressing
    // Insert, Update and Delete does.
    static void writeEverythingBack(ComparePanel& panel)
    {
        DataGrid* grid = panel.getGrid();
        grid->SelectAll();
        panel.insertChosenRows();
        grid->SelectAll();
        panel.updateChosenCells();
        grid->SelectAll();
        panel.deleteChosenRows();
    }

    AppDatabase db;
    RunScript script;
    MainFrame* frame = nullptr;
    ScriptedPrompt writeBack;
};
} // namespace

// Table rows 1-7 and 10. The file refuses records 1 (abc for an INTEGER), 2 (30 February
// for a DATE), 4 (an empty INTEGER, not NULL here), 5 (a DOUBLE that underflows), 6
// (abc again: the answer for its kind is remembered by then) and 8 (a new record with
// abc); 3 differs, 9 is new, 10 is identical; 7 is not in the file.
TEST_F(RefusedRecordsTest, RowsOfRefusedRecordsAreNeverMissingFromTheFile)
{
    applyCsv("ID,N,D,X,V\n"
             "1,abc,2024-01-01,1.5,a\n"
             "2,2,2024-02-30,2.5,b\n"
             "3,3,2024-01-03,3.5,C\n"
             "4,,2024-01-04,4.5,d\n"
             "5,5,2024-01-05,1e-400,e\n"
             "6,abc,2024-01-06,6.5,f\n"
             "8,abc,2024-01-08,8.5,h\n"
             "9,9,2024-01-09,9.5,i\n"
             "10,10,2024-01-10,10.5,j\n");
    const std::vector<std::string> before = db.rows(valuesRows);
    for (bool scan : {true, false})
    {
        SCOPED_TRACE(scan ? "with the rows not found in the file" : "without them");
        db.tdb.run({"delete from VALS"});
        db.tdb.run(std::vector<std::string>(valuesTable.begin() + 1, valuesTable.end()));
        SkippingPrompt skipping;
        // Records 1, 2, 4 and 5 are asked about; at 6 the answer is remembered, and 8
        // is not asked about.
        skipping.alwaysShow = {true, true, true, true, false};
        ScopedRecordPrompt use(skipping.prompt);
        writeBack = ScriptedPrompt();
        std::vector<std::string> shown, legend, left;
        script.onComparison = [&](CompareDialog& dialog) {
            ComparePanel* panel = panelOf(dialog);
            ASSERT_TRUE(panel);
            shown = gridRows(*panel);
            for (const wxString& text : panel->legendTexts())
                legend.push_back(text.utf8_string());
            writeEverythingBack(*panel);
            left = gridRows(*panel);
        };
        EXPECT_TRUE(runFullComparison(*frame, scan));
        EXPECT_EQ(5u, skipping.questions.size());
        std::vector<std::string> expectedRows = {"D3", "d3", "N9", "I10"};
        if (scan)
            expectedRows.push_back("M7");
        EXPECT_EQ(expectedRows, shown);
        EXPECT_EQ((std::vector<std::string>{"Showing records that are:", "Identical (1)",
                                            "Different (1)", "New (1)",
                                            scan ? "Not found in input file (1)"
                                                 : "Not found in input file (0)"}),
                  legend);
        EXPECT_EQ(std::vector<std::string>{"I10"}, left);

        // 3 updated, 9 inserted, and with the scan 7 deleted; the rest as it was.
        std::vector<std::string> expected = before;
        expected[2] = "3|3|2024-01-03|3.500000000000000|C";
        if (scan)
            expected.erase(expected.begin() + 6);
        expected.insert(expected.end() - 1, "9|9|2024-01-09|9.500000000000000|i");
        EXPECT_EQ(expected, db.rows(valuesRows));
        EXPECT_TRUE(writeBack.headings.empty() && writeBack.failures.empty());
    }
}

// Two records whose key cannot be read (x and an empty text for the INTEGER key): which
// table rows they name is not known. The comparer says so above the grid, and asks
// before it deletes any row that may be one of theirs.
TEST_F(RefusedRecordsTest, RowsOfKeysThatCannotBeReadAreNotKnownAndDeleteAsksFirst)
{
    applyCsv("ID,N,D,X,V\n"
             "1,1,2024-01-01,1.5,a\n"
             "x,2,2024-01-02,2.5,b\n"
             ",4,2024-01-04,4.5,d\n"
             "10,10,2024-01-10,10.5,j\n");
    const std::string note
        = "2 record(s) of the input file could not be matched with the table: their key could "
          "not be read, or their rows could not be looked up. Which table rows they name is not "
          "known, so a row shown as \"Not found in input file\" may still be in the file.";
    for (bool scan : {true, false})
    {
        SCOPED_TRACE(scan ? "with the rows not found in the file" : "without them");
        SkippingPrompt skipping;
        skipping.alwaysShow = {true, true};
        ScopedRecordPrompt use(skipping.prompt);
        writeBack = ScriptedPrompt();
        writeBack.deleteAnswers = {false, true};
        std::vector<std::string> shown, left;
        wxString shownNote;
        script.onComparison = [&](CompareDialog& dialog) {
            ComparePanel* panel = panelOf(dialog);
            ASSERT_TRUE(panel);
            if (wxStaticText* text = panel->getUnknownRowsNote())
                shownNote = text->GetLabelText();
            shown = gridRows(*panel);
            DataGrid* grid = panel->getGrid();
            // Declined: nothing is deleted, and the rows stay chosen. (Without the
            // scan there is nothing to delete nor to ask about.)
            grid->SelectAll();
            panel->deleteChosenRows();
            EXPECT_EQ(shown, gridRows(*panel));
            EXPECT_EQ(scan, grid->IsSelection());
            panel->deleteChosenRows();
            left = gridRows(*panel);
        };
        EXPECT_TRUE(runFullComparison(*frame, scan));
        EXPECT_EQ(2u, skipping.questions.size());
        shownNote.Replace("\n", " ");
        if (scan)
        {
            EXPECT_EQ(note, shownNote.utf8_string());
            EXPECT_EQ((std::vector<std::string>{"I1", "I10", "M2", "M3", "M4", "M5", "M6", "M7"}),
                      shown);
            ASSERT_EQ(2u, writeBack.deleteQuestions.size());
            EXPECT_EQ("Delete rows that may be in the input file?\n\n" + note
                          + "\n\nDelete the 6 chosen row(s) from table VALS all the same?",
                      writeBack.deleteQuestions[0].utf8_string());
            EXPECT_EQ((std::vector<std::string>{"I1", "I10"}), left);
            EXPECT_EQ((std::vector<std::string>{"1", "10"}),
                      db.rows("select cast(ID as varchar(5)) from VALS order by ID"));
        }
        else
        {
            EXPECT_TRUE(shownNote.empty()) << "no row is offered as not found";
            EXPECT_EQ((std::vector<std::string>{"I1", "I10"}), shown);
            EXPECT_TRUE(writeBack.deleteQuestions.empty());
            EXPECT_EQ(shown, left);
        }
    }
}

// The question before such a Delete is there to stop it: Return and Space, which press
// the default button, cancel, as Esc does; only the Delete button, clicked or by its
// mnemonic, deletes. The keys and clicks reach the real box through the X server.
TEST_F(RefusedRecordsTest, TheQuestionBeforeADeleteCancelsUnlessItsDeleteButtonIsPressed)
{
    // Keys are typed into the box: no other test's window may take them.
    if (ranInAChildOnOwnDisplay(1280, 1024))
        return;
    applyCsv("ID,N,D,X,V\n"
             "1,1,2024-01-01,1.5,a\n"
             "x,2,2024-01-02,2.5,b\n"
             "10,10,2024-01-10,10.5,j\n");
    const std::vector<std::string> before = db.rows(valuesRows);
    for (const testing_support::QuestionAnswer& c :
         testing_support::answersToAStoppingQuestion("Delete", "alt+d", "Cancel"))
    {
        SCOPED_TRACE(c.what);
        db.tdb.run({"delete from VALS"});
        db.tdb.run(std::vector<std::string>(valuesTable.begin() + 1, valuesTable.end()));
        SkippingPrompt skipping;
        skipping.alwaysShow = {true};
        ScopedRecordPrompt use(skipping.prompt);
        testing_support::AnsweredBox box;
        std::vector<std::string> shown, left;
        bool stillChosen = false;
        script.onComparison = [&](CompareDialog& dialog) {
            // The write-back's own boxes, over the comparer as the run shows it.
            auto* panel = dynamic_cast<ComparePanel*>(dialog.getNotebook()->GetPage(0));
            ASSERT_TRUE(panel);
            dialog.Show();
            shown = gridRows(*panel);
            panel->getGrid()->SelectAll();
            box = testing_support::answerShownBox([&] { panel->deleteChosenRows(); }, c.answer);
            left = gridRows(*panel);
            stillChosen = panel->getGrid()->IsSelection();
        };
        EXPECT_TRUE(runFullComparison(*frame, true));
        EXPECT_TRUE(box.endedByTheAnswer);
        // The rows not in the file come in the order the table gives them.
        std::vector<std::string> sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ((std::vector<std::string>{"I1", "I10", "M2", "M3", "M4", "M5", "M6", "M7"}), sorted);
        if (c.goesOn)
        {
            EXPECT_EQ((std::vector<std::string>{"I1", "I10"}), left);
            EXPECT_EQ((std::vector<std::string>{before.front(), before.back()}), db.rows(valuesRows));
        }
        else
        {
            EXPECT_EQ(shown, left);
            EXPECT_TRUE(stillChosen) << "declined, the rows stay chosen";
            EXPECT_EQ(before, db.rows(valuesRows));
        }
    }
}
