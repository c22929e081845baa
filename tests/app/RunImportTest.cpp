// The run of the main window over analysed input files and a real database: imports
// with their commit decisions, stops and failures, comparisons with their result
// stores, and what the frame allows while a run is under way.
#include "../engine/RecordPromptExpectation.h"
#include "../model/InputTreeFixture.h"
#include "AppDatabase.h"
#include "ErrorCount.h"
#include "MessageBoxCapture.h"
#include "RecordingMessages.h"
#include "ScriptedRunDialogs.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "database/GridRowStore.h"
#include "engine/ImportOptionsDialog.h"
#include "model/NodeData.h"

using input_tree_test::csvSettings;
using input_tree_test::writeFile;
using input_tree_test::xmlSettings;

namespace
{
struct Options
{
    bool quick = true;
    bool insert = true;
    bool update = false;
    bool report = true;
    bool identical = false, different = true, notInDatabase = true, missing = false;

    void applyTo(ImportOptionsDialog& d) const
    {
        d.quickImportRadio->SetValue(quick);
        d.compareRadio->SetValue(!quick);
        d.insertCheck->SetValue(insert);
        d.updateCheck->SetValue(update);
        d.reportErrorsCheck->SetValue(report);
        d.identicalCheck->SetValue(identical);
        d.differentCheck->SetValue(different);
        d.notInDatabaseCheck->SetValue(notInDatabase);
        d.missingFromInputCheck->SetValue(missing);
    }
};

Options compareOptions(bool missing)
{
    Options o;
    o.quick = false;
    o.identical = true;
    o.missing = missing;
    return o;
}

class RunTest : public testing::Test
{
public:
    void SetUp() override
    {
        frame = new MainFrame();
        frame->setRunDialogs(std::make_unique<ScriptedRunDialogs>(script));
    }
    void TearDown() override { frame->Destroy(); }

    wxTreeCtrl* tree() { return frame->getInputTree(); }
    wxTreeItemId root() { return tree()->GetRootItem(); }

    // The first child of item named name.
    wxTreeItemId child(const wxTreeItemId& item, const wxString& name)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree()->GetFirstChild(item, cookie); c.IsOk();
             c = tree()->GetNextChild(item, cookie))
            if (frame->getNodeData(c) && frame->getNodeData(c)->name == name)
                return c;
        ADD_FAILURE() << "no child " << name;
        return wxTreeItemId();
    }

    // Analyses the file into the input tree as an applied project does, and maps it
    // automatically against the database tree.
    void apply(const ProjectSettings& settings, bool xml)
    {
        frame->getSettings() = settings;
        frame->getSettings().setSetting("case", "1");
        tree()->DeleteAllItems();
        const wxString path = settings.getSetting("input_file");
        ASSERT_TRUE(xml                                     ? frame->analyzeXmlInput(path)
                    : settings.getSettingBool("formatCSV") ? frame->analyzeCsvInput(path)
                                                           : frame->analyzeFixedWidthInput(path));
        frame->loadDatabaseTree(nullptr, wxString());
        frame->mapNodesAutomatically(root());
    }
    void applyCsv(const std::string& content, const std::string& fileName)
    {
        apply(csvSettings(writeFile(content, fileName), true), false);
    }

    bool run(const Options& o, bool commitWithoutAsking)
    {
        ImportOptionsDialog dialog(frame);
        o.applyTo(dialog);
        return frame->runImport(dialog, commitWithoutAsking);
    }

    int compareDialogsLeft()
    {
        int n = 0;
        for (wxWindow* w : frame->GetChildren())
            if (w->IsKindOf(wxCLASSINFO(CompareDialog)) || dynamic_cast<CompareDialog*>(w))
                ++n;
        return n;
    }

    bool transactionOpen()
    {
        IBPP::Transaction tr = DatabaseConnection::getInstance().getTransaction();
        return tr && tr->Started();
    }

    MainFrame* frame = nullptr;
    RunScript script;
};

const std::vector<std::string> peopleTable = {
    "create table PEOPLE (ID integer not null primary key, NAME varchar(10))"};
const char* const peopleCsv = "ID,NAME\n1,Ann\n2,Bob\n3,Cy\n";
} // namespace

TEST_F(RunTest, ImportDecidesTheCommitByCountsAndAnswers)
{
    enum Prompt { none, skip, stop };
    struct Case
    {
        const char* name;
        Options options;
        bool commitWithoutAsking;
        bool commitAnswer;
        bool existingBob;          // ID 2 is already in the table as 'Old'
        Prompt prompt;
        std::function<void(RunTest&)> remap;
        bool result;
        std::vector<std::string> log;
        std::vector<std::string> rows;
    };
    Options noReport;
    noReport.report = false;
    Options update;
    update.update = true;
    Options updateOnly;
    updateOnly.insert = false;
    updateOnly.update = true;
    updateOnly.report = false;
    const auto keyless = [](RunTest& t) {
        const wxTreeItemId id = t.child(t.child(t.root(), "PEOPLE"), "ID");
        const wxString name = "ID";
        t.frame->updateNodeMapping(id, nullptr, &name, false);
    };
    const auto noColumns = [](RunTest& t) {
        t.frame->clearColumnMappings(t.child(t.root(), "PEOPLE"));
    };
    const std::vector<std::string> all = {"1|Ann", "2|Bob", "3|Cy"};
    const Case cases[] = {
        {"all imported, commit without asking", {}, true, true, false, none, nullptr, true, {}, all},
        {"all imported, asked, Yes", {}, false, true, false, none, nullptr, true, {"commit? 3 of 3"}, all},
        {"all imported, asked, No", {}, false, false, false, none, nullptr, true, {"commit? 3 of 3"}, {}},
        {"partial asks even without asking", noReport, true, true, true, none, nullptr, false,
         {"commit? 2 of 3"}, {"1|Ann", "2|Old", "3|Cy"}},
        {"partial, prompt skipped", {}, true, false, true, skip, nullptr, false,
         {"commit? 2 of 3"}, {"2|Old"}},
        {"Stop in the record prompt", {}, true, true, true, stop, nullptr, false, {}, {"2|Old"}},
        {"update without a key column", update, true, true, true, none, keyless, false,
         {"stopped: Need primary key column(s) to update records in PEOPLE"}, {"2|Old"}},
        {"a mapped table without mapped columns", {}, false, true, false, none, noColumns, true,
         {"no columns: PEOPLE PEOPLE", "commit? 0 of 0"}, {}},
        {"updates that find no row count and are noted", updateOnly, false, true, true, none,
         nullptr, true, {"not found: 2 in PEOPLE", "commit? 3 of 3"}, {"2|Bob"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ddl = peopleTable;
        if (c.existingBob)
            ddl.push_back("insert into PEOPLE values (2, 'Old')");
        AppDatabase db(ddl);
        applyCsv(peopleCsv, "PEOPLE.csv");
        if (c.remap)
            c.remap(*this);
        script = RunScript();
        script.commitAnswer = c.commitAnswer;
        bool result = false;
        if (c.prompt == none)
            result = run(c.options, c.commitWithoutAsking);
        else
            wxTEST_DIALOG(result = run(c.options, c.commitWithoutAsking),
                          wxExpectModal<RecordDialog>(c.prompt == skip ? wxID_OK : wxID_CANCEL));
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.log, script.log);
        EXPECT_EQ(c.rows, db.rows("select cast(ID as varchar(5)) || '|' || NAME from PEOPLE order by ID"));
        EXPECT_FALSE(transactionOpen());
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_FALSE(frame->isRunning());
    }
}

TEST_F(RunTest, NestedXmlRecordsReachTheirTables)
{
    AppDatabase db({"create table PURCHASE (ID integer not null primary key, CUSTOMER varchar(20))",
                    "create table ITEM (SKU varchar(10) not null primary key, QTY integer)"});
    const std::string path = writeFile(
        "<?xml version='1.0' encoding='UTF-8'?><ORDERS>"
        "<PURCHASE ID='1'><CUSTOMER>Ann</CUSTOMER><ITEM SKU='A1'><QTY>2</QTY></ITEM>"
        "<ITEM SKU='B2'><QTY>5</QTY></ITEM></PURCHASE>"
        "<PURCHASE ID='2'><CUSTOMER>Bob</CUSTOMER><ITEM SKU='C3'/></PURCHASE></ORDERS>",
        "orders.xml");
    apply(xmlSettings(path), true);
    EXPECT_TRUE(run({}, false));
    EXPECT_EQ((std::vector<std::string>{"commit? 5 of 5"}), script.log);
    EXPECT_EQ((std::vector<std::string>{"1|Ann", "2|Bob"}),
              db.rows("select cast(ID as varchar(5)) || '|' || CUSTOMER from PURCHASE order by ID"));
    EXPECT_EQ((std::vector<std::string>{"A1|2", "B2|5", "C3|<null>"}),
              db.rows("select SKU, cast(QTY as varchar(5)) from ITEM order by SKU"));
}

TEST_F(RunTest, TheRealBoxesAskAndTellWithTheWarningIcon)
{
    AppDatabase db(peopleTable);
    applyCsv(peopleCsv, "PEOPLE.csv");
    frame->setRunDialogs(nullptr);  // the program's own boxes and progress window
    ShownMessageBox box;
    bool result = false;
    wxTEST_DIALOG(result = run({}, false), CaptureMessageBox(box, wxID_YES));
    EXPECT_TRUE(result);
    EXPECT_EQ("Import complete", box.caption);
    EXPECT_EQ("All 3 records imported.\nDo you wish to commit?", box.message);
    EXPECT_EQ(wxYES_NO | wxICON_EXCLAMATION, box.style & (wxYES_NO | wxICON_EXCLAMATION));
    EXPECT_EQ("3", db.text("select cast(count(*) as varchar(5)) from PEOPLE"));

    RunDialogs boxes;
    wxTEST_DIALOG(EXPECT_FALSE(boxes.confirmCommit(frame, 2, 3)), CaptureMessageBox(box, wxID_NO));
    EXPECT_EQ("Partial import", box.caption);
    EXPECT_EQ("2 of 3 records imported.\nDo you wish to commit?", box.message);
    wxTEST_DIALOG(boxes.showStopped(frame, "why"), CaptureMessageBox(box));
    EXPECT_EQ("Import stopped", box.caption);
    EXPECT_EQ(wxICON_ERROR, box.style & wxICON_ERROR);
    wxTEST_DIALOG(boxes.warnNoColumnsMapped(frame, "n", "T"), CaptureMessageBox(box));
    EXPECT_EQ("Input node: n\nis mapped to database table: T\nbut no columns are mapped.", box.message);
}

TEST_F(RunTest, CancelInTheProgressWindowRollsBack)
{
    AppDatabase db(peopleTable);
    applyCsv(peopleCsv, "PEOPLE.csv");
    script.cancelAtStep = 2;
    EXPECT_FALSE(run({}, true));
    EXPECT_EQ(std::vector<std::string>{}, script.log);
    EXPECT_EQ("0", db.text("select cast(count(*) as varchar(5)) from PEOPLE"));
    EXPECT_FALSE(transactionOpen());
}

// A database error in the middle of reading: the rows the run changed are given back
// at once, so that the next statement on them does not wait for the run's transaction.
TEST_F(RunTest, ADatabaseErrorMidRunRollsBackAtOnce)
{
    AppDatabase db({peopleTable[0], "insert into PEOPLE values (1, 'Old')",
                    "insert into PEOPLE values (2, 'Old')", "insert into PEOPLE values (3, 'Old')"});
    applyCsv(peopleCsv, "PEOPLE.csv");
    Options updateOnly;
    updateOnly.insert = false;
    updateOnly.update = true;
    script.onStep = [](int step) {
        if (step == 3)
            DatabaseConnection::getInstance().createStatement()->Prepare("select nothing from nowhere");
    };
    EXPECT_FALSE(run(updateOnly, true));
    EXPECT_EQ(std::vector<std::string>{"database error"}, script.log);
    EXPECT_FALSE(transactionOpen());
    EXPECT_EQ((std::vector<std::string>{"1|Old", "2|Old", "3|Old"}),
              db.rows("select cast(ID as varchar(5)) || '|' || NAME from PEOPLE order by ID"));
    // The statement path of the SQL dialog, on rows the run had updated.
    EXPECT_TRUE(DatabaseConnection::getInstance().executeSql("delete from PEOPLE where ID <= 2"));
    EXPECT_EQ("1", db.text("select cast(count(*) as varchar(5)) from PEOPLE"));
}

TEST_F(RunTest, AFailingCommitLeavesNoTransactionOpen)
{
    AppDatabase db({peopleTable[0], "insert into PEOPLE values (1, 'a')",
                    "create exception BOOM 'no boom at commit'",
                    "create trigger NO_BOOM on transaction commit as begin"
                    " if (exists(select 1 from PEOPLE where NAME = 'boom')) then exception BOOM; end"});
    applyCsv("ID,NAME\n1,boom\n", "PEOPLE.csv");
    Options both;
    both.update = true;
    EXPECT_FALSE(run(both, true));
    EXPECT_EQ(std::vector<std::string>{"database error"}, script.log);
    EXPECT_FALSE(transactionOpen());
    EXPECT_TRUE(DatabaseConnection::getInstance().executeSql("delete from PEOPLE where ID = 1"));
    EXPECT_EQ("0", db.text("select cast(count(*) as varchar(5)) from PEOPLE"));
}

TEST_F(RunTest, WhileAPromptIsOpenTheFrameTakesNoCommand)
{
    AppDatabase db({peopleTable[0], "insert into PEOPLE values (2, 'Old')"});
    applyCsv(peopleCsv, "PEOPLE.csv");

    class ExpectPromptDuringRun : public wxExpectModalBase<RecordDialog, ExpectPromptDuringRun>
    {
    public:
        explicit ExpectPromptDuringRun(MainFrame* frame) : frame(frame) {}

    protected:
        int OnInvoked(RecordDialog*) const override
        {
            EXPECT_FALSE(frame->IsEnabled());
            EXPECT_TRUE(frame->isRunning());
            // A second run asked for now shows nothing and runs nothing.
            wxCommandEvent run(wxEVT_MENU, ID_RUN_DATA_IMPORT);
            frame->ProcessWindowEvent(run);
            ImportOptionsDialog options(frame);
            EXPECT_FALSE(frame->runImport(options, true));
            return wxID_OK;
        }

    private:
        MainFrame* frame;
    };
    // As the command table will bind it.
    frame->Bind(wxEVT_MENU, &MainFrame::OnRunDataImport, frame, ID_RUN_DATA_IMPORT);
    bool result = true;
    wxTEST_DIALOG(result = run({}, true), ExpectPromptDuringRun(frame));
    EXPECT_FALSE(result);
    EXPECT_EQ(std::vector<std::string>{"commit? 2 of 3"}, script.log);
    EXPECT_EQ(1, script.progressWindows);
    EXPECT_TRUE(frame->IsEnabled());
}

namespace
{
const std::vector<std::string> itemsTable = {
    "create table ITEMS (ID integer not null primary key, NAME varchar(10), NOTE blob sub_type 1)",
    "insert into ITEMS values (1, 'Same', 'n1')", "insert into ITEMS values (2, 'Old', 'n2')",
    "insert into ITEMS values (4, 'Gone', 'only in table')"};
const char* const itemsCsv = "ID,NAME,NOTE\n1,Same,n1\n2,New,n2x\n3,Fresh,n3\n";

// Each row of the store: its state and its cells.
std::vector<std::string> storeRows(GridRowStore& store)
{
    std::vector<std::string> rows;
    for (int r = 0; r < store.getRowCount(); ++r)
    {
        std::string row = std::to_string(store.getRowState(r));
        for (int c = 0; c < store.getColumnCount(); ++c)
            row += "|" + store.getCellText(r, c).utf8_string();
        rows.push_back(row);
    }
    return rows;
}
} // namespace

TEST_F(RunTest, ComparisonFillsOneStorePerTableAndReadsBlobsBeforeTheWindow)
{
    for (bool scan : {false, true})
    {
        SCOPED_TRACE(scan ? "with the missing-row scan" : "without it");
        AppDatabase db(itemsTable);
        applyCsv(itemsCsv, "ITEMS.csv");
        script = RunScript();
        std::vector<std::string> rows;
        script.onComparison = [&](CompareDialog& dialog) {
            EXPECT_FALSE(transactionOpen()) << "committed before the window opens";
            ASSERT_EQ(1u, dialog.getResultStores().size());
            EXPECT_EQ("ITEMS", dialog.getResultStores().begin()->first->getDbName());
            rows = storeRows(*dialog.getResultStores().begin()->second);
        };
        EXPECT_TRUE(run(compareOptions(scan), false));
        EXPECT_EQ(std::vector<std::string>{"comparison"}, script.log);
        std::vector<std::string> expected = {"2|1|Same|n1", "4|2|New|n2x", "4|2|Old|n2",
                                             "1|3|Fresh|n3"};
        if (scan)
            expected.push_back("8|4|Gone|only in table");
        EXPECT_EQ(expected, rows);
        EXPECT_EQ(0, compareDialogsLeft());
        EXPECT_EQ("3", db.text("select cast(count(*) as varchar(5)) from ITEMS"));
    }
}

TEST_F(RunTest, StoppedComparisonsLeaveNoComparerWindow)
{
    AppDatabase db(itemsTable);
    applyCsv("ID,NAME,NOTE\n1,Same,n1\nx,Bad,n\n", "ITEMS.csv");
    wxTEST_DIALOG(EXPECT_FALSE(run(compareOptions(true), false)),
                  wxExpectModal<RecordDialog>(wxID_CANCEL));
    EXPECT_EQ(std::vector<std::string>{}, script.log);
    EXPECT_EQ(0, compareDialogsLeft());

    const wxTreeItemId id = child(child(root(), "ITEMS"), "ID");
    const wxString name = "ID";
    frame->updateNodeMapping(id, nullptr, &name, false);
    EXPECT_FALSE(run(compareOptions(false), false));
    EXPECT_EQ(std::vector<std::string>{"stopped: Need primary key column(s) to compare records in ITEMS"},
              script.log);
    EXPECT_EQ(0, compareDialogsLeft());
    EXPECT_FALSE(transactionOpen());
}

// A reading of the input that stops before the end of the file is never a complete
// run: the import asks its partial question, naming what stopped the reading, even
// when it may commit without asking; a comparison stops before it could take the
// unread records' table rows for rows missing from the file.
TEST_F(RunTest, AReadingThatStopsEarlyIsNeverACompleteRun)
{
    struct Case
    {
        const char* name;
        const char* csv;
        bool compare;
        bool commitAnswer;
        std::vector<std::string> log;
        std::vector<std::string> rows;
    };
    const std::string undecodable =
        "The input file was not read to its end:\nThe byte at offset 17 (in data record 2 of "
        "the file) is not text in the character set UTF-8.";
    const std::string unclosed =
        "The input file was not read to its end:\nThe text qualifier that opens a field in "
        "data record 2 of the file is never closed.";
    const char* const badByte = "ID,NAME\n1,Ann\n2,B\xFFob\n3,Cy\n";
    const char* const openQuote = "ID,NAME\n1,Ann\n2,\"Bob\n3,Cy\n4,Di\n";
    const Case cases[] = {
        {"a byte that does not decode, Yes", badByte, false, true,
         {"partial read? 1: " + undecodable}, {"1|Ann", "4|Old"}},
        {"a byte that does not decode, No", badByte, false, false,
         {"partial read? 1: " + undecodable}, {"4|Old"}},
        {"a quote never closed, Yes", openQuote, false, true,
         {"partial read? 1: " + unclosed}, {"1|Ann", "4|Old"}},
        {"a comparison stops before the missing-rows scan", badByte, true, true,
         {"stopped: " + undecodable}, {"4|Old"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AppDatabase db({peopleTable[0], "insert into PEOPLE values (4, 'Old')"});
        RecordingMessages said;
        ScopedMessageHandler use(said);
        ProjectSettings settings = csvSettings(writeFile(c.csv, "PEOPLE.csv"), true);
        settings.setSetting("qualnone", "0");
        settings.setSetting("qualdbl", "1");
        apply(settings, false);
        script = RunScript();
        script.commitAnswer = c.commitAnswer;
        EXPECT_FALSE(run(c.compare ? compareOptions(true) : Options(), true));
        EXPECT_EQ(c.log, script.log);
        EXPECT_EQ(c.rows, db.rows("select cast(ID as varchar(5)) || '|' || NAME from PEOPLE order by ID"));
        EXPECT_FALSE(transactionOpen());
        EXPECT_EQ(0, compareDialogsLeft());
        // The reader warned at the analysis and again at the run.
        EXPECT_EQ(2u, said.messages.size());
    }
}

// An input file deleted after the project was applied: the run asks its partial
// question, which says why the file could not be read, and that is the one box. The
// toolkit's log, which would show a box of its own about the failed open on top of
// the question, hears nothing.
TEST_F(RunTest, AFileGoneSinceTheProjectWasAppliedShowsOnlyTheRunsQuestion)
{
    AppDatabase db(peopleTable);
    const std::string path = writeFile(peopleCsv, "PEOPLE.csv");
    apply(csvSettings(path, true), false);
    ASSERT_EQ(0, std::remove(path.c_str()));
    frame->setRunDialogs(nullptr);  // the program's own boxes
    testing_support::ErrorCount log;
    ShownMessageBox box;
    bool result = true;
    wxTEST_DIALOG(result = run({}, false), CaptureMessageBox(box, wxID_NO));
    EXPECT_FALSE(result);
    EXPECT_EQ("Partial import", box.caption);
    EXPECT_EQ("The input file was not read to its end:\nThe input file \"" + wxString::FromUTF8(path)
                  + "\" cannot be read: No such file or directory.\n\n0 records imported.\nDo you "
                    "wish to commit?",
              box.message);
    EXPECT_EQ(0, log.errors) << "the toolkit's own box would show too";
    EXPECT_FALSE(transactionOpen());
}

// The file is read again by every run, and may have changed since the project was
// applied: the commit question, the run's result and so an unattended run's status
// count the records this run read, not those the analysis found. A changed file is said
// to have changed and is analysed again before the run, so that the tree counts them too.
TEST_F(RunTest, TheCommitQuestionCountsTheRecordsThisRunRead)
{
    struct Case
    {
        const char* name;
        const char* analysed;  // the file when the project was applied
        const char* run;       // the file the run reads
        int prompts;           // record prompts, each answered "Skip record"
        bool commitWithoutAsking;
        bool result;
        std::vector<std::string> log;
        size_t rows;
    };
    const char* const five = "ID,NAME\n1,Ann\n2,Bob\n3,Cy\n4,Di\n5,Ed\n";
    // Ten records: a key the file already had, and a name too long for its column.
    const char* const tenTwoFail =
        "ID,NAME\n1,Ann\n2,Bob\n3,Cy\n4,Di\n5,Ed\n6,Flo\n1,Again\n7,Gus\n8,Abcdefghijklm\n9,Hal\n";
    const char* const ten =
        "ID,NAME\n1,Ann\n2,Bob\n3,Cy\n4,Di\n5,Ed\n6,Flo\n7,Gus\n8,Ida\n9,Hal\n10,Jo\n";
    const Case cases[] = {
        {"grown, two records skipped", five, tenTwoFail, 2, false, false, {"commit? 8 of 10"}, 8},
        {"grown, two records skipped, commit without asking", five, tenTwoFail, 2, true, false,
         {"commit? 8 of 10"}, 8},
        {"shrunk, every record imported", ten, five, 0, false, true, {"commit? 5 of 5"}, 5},
        {"grown, every record imported, commit without asking", five, ten, 0, true, true, {}, 10},
        {"unchanged", ten, ten, 0, false, true, {"commit? 10 of 10"}, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AppDatabase db(peopleTable);
        RecordingMessages said;
        ScopedMessageHandler use(said);
        const std::string path = writeFile(c.analysed, "PEOPLE.csv");
        apply(csvSettings(path, true), false);
        const bool changed = std::string(c.analysed) != c.run;
        if (changed)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << c.run;
        script = RunScript();
        bool result = !c.result;
        if (c.prompts == 2)
        {
            wxTEST_DIALOG(result = run({}, c.commitWithoutAsking),
                          wxExpectModal<RecordDialog>(wxID_OK), wxExpectModal<RecordDialog>(wxID_OK));
        }
        else
            result = run({}, c.commitWithoutAsking);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.log, script.log);
        EXPECT_EQ(c.rows, db.rows("select NAME from PEOPLE").size());
        EXPECT_FALSE(transactionOpen());
        ASSERT_EQ(changed ? 1u : 0u, said.messages.size());
        if (changed)
        {
            EXPECT_EQ("Input file changed", said.messages[0].caption);
        }
        const wxTreeItemId people = child(root(), "PEOPLE");
        EXPECT_EQ(std::count(c.run, c.run + strlen(c.run), '\n') - 1,
                  frame->getNodeData(people)->valueCount);
        EXPECT_EQ("PEOPLE", frame->getNodeData(people)->dbName) << "the mapping stays";
    }
}

namespace
{
const std::vector<std::string> ordersTables = {
    "create table PURCHASE (ID integer not null primary key, CUSTOMER varchar(20))",
    "create table ITEM (SKU varchar(10) not null primary key, QTY integer)"};

// count orders of itemsEach items; the first order's customer is firstCustomer, the
// others are C2, C3, ...
std::string ordersXml(int count, int itemsEach, const std::string& firstCustomer = "C1")
{
    std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\n<ORDERS>\n";
    for (int o = 1; o <= count; ++o)
    {
        const std::string id = std::to_string(o);
        xml += "<PURCHASE ID='" + id + "'><CUSTOMER>"
               + (o == 1 ? firstCustomer : "C" + id) + "</CUSTOMER>";
        for (int i = 1; i <= itemsEach; ++i)
            xml += "<ITEM SKU='S" + id + "-" + std::to_string(i) + "'><QTY>" + std::to_string(i)
                   + "</QTY></ITEM>";
        xml += "</PURCHASE>\n";
    }
    return xml + "</ORDERS>\n";
}

// A database with the order tables, and what is said to the user while it lives.
struct OrdersDatabase
{
    AppDatabase db{ordersTables};
    RecordingMessages said;
    ScopedMessageHandler use{said};
};

// Applies a project over the XML file xml; returns the file's path.
std::string applyOrders(RunTest& test, const std::string& xml)
{
    const std::string path = writeFile(xml, "orders.xml");
    test.apply(xmlSettings(path), true);
    return path;
}

// Rewrites the file in place, as an editor that saves over it does.
void rewrite(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}
} // namespace

// Every run of a CSV or fixed-width file that has changed since its analysis, import or
// comparison, says so first and analyses the file again: the tree counts the records
// the run reads, and the mapping stays. When a mapped field is no longer in the file,
// that is reported as for a loaded project, and the run does not go on.
TEST_F(RunTest, ARunOfAFileChangedSinceItsAnalysisSaysSoAndAnalysesItFirst)
{
    struct Case
    {
        const char* name;
        bool fixedWidth;
        bool compare;
        bool renamed;  // the field NAME is called FULLNAME now
    };
    const Case cases[] = {
        {"CSV import", false, false, false},
        {"CSV comparison", false, true, false},
        {"fixed-width import", true, false, false},
        {"fixed-width comparison", true, true, false},
        {"CSV with a field renamed", false, false, true},
        {"fixed-width with a field renamed", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AppDatabase db(peopleTable);
        RecordingMessages said;
        ScopedMessageHandler use(said);
        auto people = [&](int count, const std::string& nameField) {
            const char* const names[] = {"Ann", "Bob", "Cy", "Di", "Ed"};
            std::string text = c.fixedWidth ? "ID " + nameField + "\n" : "ID," + nameField + "\n";
            for (int i = 0; i < count; ++i)
                text += std::to_string(i + 1) + (c.fixedWidth ? "  " : ",") + names[i] + "\n";
            return text;
        };
        const std::string path =
            writeFile(people(3, "NAME"), c.fixedWidth ? "PEOPLE.txt" : "PEOPLE.csv");
        ProjectSettings settings = csvSettings(path, true);
        if (c.fixedWidth)
        {
            settings = input_tree_test::fixedWidthSettings(path, {0, 3});
            settings.setSetting("flat_colnames_first_line", "1");
        }
        apply(settings, false);
        ASSERT_EQ("NAME", frame->getNodeData(child(child(root(), "PEOPLE"), "NAME"))->dbName);

        rewrite(path, people(5, c.renamed ? "FULLNAME" : "NAME"));
        std::map<std::string, int> rows;
        script = RunScript();
        script.onComparison = [&](CompareDialog& dialog) {
            for (const auto& entry : dialog.getResultStores())
                rows[entry.first->getDbName().utf8_string()] = entry.second->getRowCount();
        };
        EXPECT_EQ(!c.renamed, run(c.compare ? compareOptions(false) : Options(), false));
        std::vector<std::string> captions;
        for (const RecordingMessages::Message& m : said.messages)
            captions.push_back(m.caption.utf8_string());
        std::vector<std::string> expected = {"Input file changed"};
        if (c.renamed)
            expected.push_back("Input structure changed");
        EXPECT_EQ(expected, captions);
        const wxTreeItemId record = child(root(), "PEOPLE");
        EXPECT_EQ(5, frame->getNodeData(record)->valueCount);
        EXPECT_EQ("PEOPLE", frame->getNodeData(record)->dbName);
        if (c.renamed)
        {
            EXPECT_EQ("NAME", said.messages.at(1).message.AfterLast(':').Trim(false).Trim().utf8_string());
            EXPECT_EQ("", frame->getNodeData(child(record, "FULLNAME"))->dbName);
            EXPECT_TRUE(script.log.empty());
            EXPECT_TRUE(db.rows("select NAME from PEOPLE").empty());
            continue;
        }
        EXPECT_EQ("NAME", frame->getNodeData(child(record, "NAME"))->dbName);
        if (c.compare)
        {
            EXPECT_EQ((std::vector<std::string>{"comparison"}), script.log);
            EXPECT_EQ((std::map<std::string, int>{{"PEOPLE", 5}}), rows);
        }
        else
        {
            EXPECT_EQ((std::vector<std::string>{"commit? 5 of 5"}), script.log);
            EXPECT_EQ(5u, db.rows("select NAME from PEOPLE").size());
        }
        // Analysed again, the file is the one the tree tells of: nothing more is said.
        EXPECT_TRUE(run(compareOptions(false), false));
        EXPECT_EQ(1u, said.messages.size());
        EXPECT_FALSE(transactionOpen());
    }
}

// The run command analyses a changed file before it checks the columns' lengths: a name
// too long for its column, new in the file, is named.
TEST_F(RunTest, TheRunCommandChecksTheLengthsOfTheFileAsItIsNow)
{
    AppDatabase db(peopleTable);
    RecordingMessages said;
    ScopedMessageHandler use(said);
    const std::string path = writeFile(peopleCsv, "PEOPLE.csv");
    apply(csvSettings(path, true), false);
    rewrite(path, std::string(peopleCsv) + "4,Abcdefghijklm\n");
    script.truncationAnswer = false;
    wxCommandEvent command(wxEVT_MENU, ID_RUN_DATA_IMPORT);
    frame->OnRunDataImport(command);
    EXPECT_EQ((std::vector<std::string>{"truncation: PEOPLE.NAME\r\n"}), script.log);
    ASSERT_EQ(1u, said.messages.size());
    EXPECT_EQ("Input file changed", said.messages[0].caption);
    EXPECT_EQ(4, frame->getNodeData(child(root(), "PEOPLE"))->valueCount);
}

// The project is applied over a file of 5 orders with 15 items; the file then changes
// between two runs of the session. The first run is rolled back, the second is
// committed: it reads the file as it is when it starts, and its commit question counts
// what it read. A file that no longer loads is reported as at the load, and nothing is
// imported.
TEST_F(RunTest, AnXmlRunReadsTheFileAsItIsWhenTheRunStarts)
{
    namespace fs = std::filesystem;
    enum Change { unchanged, content, sameTime, laterTime, replaced, removed, pipe };
    struct Case
    {
        const char* name;
        Change change;
        std::string then;  // the file's new content
        bool result;
        std::vector<std::string> log;
        std::vector<std::string> said;  // caption|message of the messages
        int loggedErrors;               // through the toolkit's log
        std::vector<std::string> purchases;
        int items;
    };
    const std::string five = ordersXml(5, 3);
    std::vector<std::string> fivePurchases = {"1|C1", "2|C2", "3|C3", "4|C4", "5|C5"};
    std::vector<std::string> mended = fivePurchases;
    mended[0] = "1|M1";
    const std::string xmlError =
        "XML error|Document could not be loaded.\nMaybe XML syntax is invalid or file uses a "
        "different character set?\n\nThe XML file \"%s\" cannot be read: ";
    const Case cases[] = {
        {"unchanged", unchanged, "", true, {"commit? 20 of 20", "commit? 20 of 20"}, {}, 0,
         fivePurchases, 15},
        {"shrunk to 1 order with 1 item", content, ordersXml(1, 1), true,
         {"commit? 20 of 20", "commit? 2 of 2"}, {}, 0, {"1|C1"}, 1},
        {"grown to 7 orders with 21 items", content, ordersXml(7, 3), true,
         {"commit? 20 of 20", "commit? 28 of 28"}, {}, 0,
         {"1|C1", "2|C2", "3|C3", "4|C4", "5|C5", "6|C6", "7|C7"}, 21},
        {"a value mended in place, same size, another time", laterTime, ordersXml(5, 3, "M1"),
         true, {"commit? 20 of 20", "commit? 20 of 20"}, {}, 0, mended, 15},
        // Size and modification time copied along (cp -p, touch -r): the time of the
        // status change, or the file itself, still tells.
        {"rewritten with its size and time kept", sameTime, ordersXml(5, 3, "M1"), true,
         {"commit? 20 of 20", "commit? 20 of 20"}, {}, 0, mended, 15},
        {"replaced by another file of its size and time", replaced, ordersXml(5, 3, "M1"), true,
         {"commit? 20 of 20", "commit? 20 of 20"}, {}, 0, mended, 15},
        // One box, the program's, says where the syntax fails.
        {"no longer well-formed", content, "<ORDERS><PURCHASE ID='1'></ORDERS>", false,
         {"commit? 20 of 20"}, {xmlError + "mismatched tag at line 1, column 28."}, 0, {}, 0},
        {"emptied", content, "", false, {"commit? 20 of 20"},
         {xmlError + "no element found at line 1, column 1."}, 0, {}, 0},
        {"cut off", content, five.substr(0, 100), false, {"commit? 20 of 20"},
         {xmlError + "unclosed token at line 3, column 41."}, 0, {}, 0},
        {"removed", removed, "", false, {"commit? 20 of 20"},
         {"File error|Cannot read input file\n\nThe input file \"%s\" cannot be read: No such "
          "file or directory."},
         0, {}, 0},
        {"now a named pipe", pipe, "", false, {"commit? 20 of 20"},
         {"Error|The input file \"%s\" is not a regular file (it is a named pipe, a folder or "
          "a device), so it is not read."},
         0, {}, 0},
    };
    const std::string notice = "Input file changed|The input file has changed since it was "
                               "analysed:\n\n%s\n\nIt is analysed again as a whole; the "
                               "mapping and the settings of its fields are kept.";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OrdersDatabase orders;
        AppDatabase& db = orders.db;
        const std::string path = applyOrders(*this, five);
        script = RunScript();
        script.commitAnswer = false;
        EXPECT_TRUE(run({}, false));

        const fs::file_time_type loadedTime = fs::last_write_time(path);
        if (c.change == content || c.change == sameTime || c.change == laterTime)
            rewrite(path, c.then);
        if (c.change == sameTime)
            fs::last_write_time(path, loadedTime);
        if (c.change == replaced)
        {
            // As tar puts a file in place: another file, renamed over the one read.
            const std::string other = path + ".new";
            rewrite(other, c.then);
            fs::last_write_time(other, loadedTime);
            fs::rename(other, path);
        }
        if (c.change == laterTime)
            fs::last_write_time(path, loadedTime + std::chrono::seconds(100));
        if (c.change == removed || c.change == pipe)
            fs::remove(path);
        if (c.change == pipe)
        {
            ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
        }

        script.commitAnswer = true;
        testing_support::ErrorCount log;
        EXPECT_EQ(c.result, run({}, false));
        EXPECT_EQ(c.log, script.log);
        std::vector<std::string> messages;
        for (const RecordingMessages::Message& m : orders.said.messages)
            messages.push_back((m.caption + "|" + m.message).utf8_string());
        std::vector<std::string> expectedMessages = c.said;
        // A file that is there and can be read as input is analysed again first.
        if (c.change != unchanged && c.change != removed && c.change != pipe)
            expectedMessages.insert(expectedMessages.begin(), notice);
        for (std::string& m : expectedMessages)
        {
            if (m.find("%s") != std::string::npos)
                m.replace(m.find("%s"), 2, path);
        }
        EXPECT_EQ(expectedMessages, messages);
        EXPECT_EQ(c.loggedErrors, log.errors);
        EXPECT_EQ(c.purchases,
                  db.rows("select cast(ID as varchar(5)) || '|' || CUSTOMER from PURCHASE order by ID"));
        EXPECT_EQ(std::to_string(c.items), db.text("select cast(count(*) as varchar(5)) from ITEM"));
        EXPECT_FALSE(transactionOpen());
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_FALSE(frame->isRunning());
        if (c.change == pipe)
            fs::remove(path);
    }
}

// A file that failed to load at a run is analysed and read by the next run once it
// loads again; the tree made by the first analysis serves in between.
TEST_F(RunTest, AnXmlFileMendedAfterAFailedRunIsReadByTheNext)
{
    OrdersDatabase orders;
    const std::string path = applyOrders(*this, ordersXml(5, 3));
    const NodeData* analysed = frame->getNodeData(child(root(), "ORDERS"));
    rewrite(path, "<ORDERS>");
    EXPECT_FALSE(run({}, false));
    ASSERT_EQ(2u, orders.said.messages.size());
    EXPECT_EQ("Input file changed", orders.said.messages[0].caption);
    EXPECT_EQ("XML error", orders.said.messages[1].caption);
    EXPECT_EQ(nullptr, frame->getXmlDocument().GetRoot()) << "nothing of the old content is kept";
    EXPECT_EQ(analysed, frame->getNodeData(child(root(), "ORDERS")));
    rewrite(path, ordersXml(2, 2));
    EXPECT_TRUE(run({}, false));
    ASSERT_EQ(3u, orders.said.messages.size());
    EXPECT_EQ("Input file changed", orders.said.messages[2].caption);
    const wxTreeItemId purchase = child(child(root(), "ORDERS"), "PURCHASE");
    EXPECT_EQ(2, frame->getNodeData(purchase)->valueCount);
    EXPECT_EQ("PURCHASE", frame->getNodeData(purchase)->dbName);
    EXPECT_EQ((std::vector<std::string>{"commit? 6 of 6"}), script.log);
    EXPECT_EQ((std::vector<std::string>{"1|C1", "2|C2"}),
              orders.db.rows("select cast(ID as varchar(5)) || '|' || CUSTOMER from PURCHASE order by ID"));
    EXPECT_EQ("4", orders.db.text("select cast(count(*) as varchar(5)) from ITEM"));
}

// The comparison reads the file as it is when it starts, too.
TEST_F(RunTest, AnXmlComparisonReadsTheFileAsItIsWhenItStarts)
{
    OrdersDatabase orders;
    const std::string path = applyOrders(*this, ordersXml(5, 3));
    std::map<std::string, int> rows;
    script.onComparison = [&](CompareDialog& dialog) {
        rows.clear();
        for (const auto& entry : dialog.getResultStores())
            rows[entry.first->getDbName().utf8_string()] = entry.second->getRowCount();
    };
    EXPECT_TRUE(run(compareOptions(true), false));
    EXPECT_EQ((std::map<std::string, int>{{"ITEM", 15}, {"PURCHASE", 5}}), rows);

    rewrite(path, ordersXml(1, 1));
    EXPECT_TRUE(run(compareOptions(true), false));
    EXPECT_EQ((std::map<std::string, int>{{"ITEM", 1}, {"PURCHASE", 1}}), rows);

    rewrite(path, "<ORDERS><PURCHASE>");
    rows.clear();
    EXPECT_FALSE(run(compareOptions(true), false));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ((std::vector<std::string>{"comparison", "comparison"}), script.log);
    ASSERT_EQ(3u, orders.said.messages.size());
    EXPECT_EQ("Input file changed", orders.said.messages[0].caption);
    EXPECT_EQ("Input file changed", orders.said.messages[1].caption);
    EXPECT_EQ("XML error", orders.said.messages[2].caption);
    EXPECT_EQ(0, compareDialogsLeft());
    EXPECT_FALSE(transactionOpen());
}
