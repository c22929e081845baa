// The import processor against a real database: statements made from the mapping, and
// what happens to a record for every combination of options and outcomes.
#include "EngineDatabase.h"
#include "RecordPromptExpectation.h"
#include "ScriptedPrompt.h"
#include "WarningExpectation.h"

#include <memory>

#include "database/TextConversion.h"
#include "engine/ImportProcessorFactory.h"
#include "engine/ImportRecordProcessor.h"
#include "engine/InputRecord.h"
#include "engine/StopImportException.h"
#include "engine/ValueConversion.h"
#include "model/NodeData.h"

namespace
{
// Besides the integer primary key ID, CODE carries its own unique constraint, so a test can break
// a unique key other than the primary one; every fixture starts with the single row 1, Ann, A1.
const char* const peopleTable =
    "create table people (id integer not null primary key, name varchar(20),"
    " code varchar(10) unique, born date)";

class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered prompt answers outlive a single processor, so they are cleared here to keep
        // an answer given in an earlier test from silently answering this test's prompts.
        resetRecordErrorAnswers();
        // Unquoted names keep the expected SQL readable; TearDown turns quoting back on whatever
        // the test did.
        setQuoteNames(false);
        id = column("ID", true);
        name = column("NAME");
        code = column("CODE");
        born = column("BORN");
    }
    void TearDown() override { setQuoteNames(true); }

    // The node is owned by the nodes vector, so the raw pointer handed back stays valid for the
    // whole test; its ISO date format matches texts such as the default 2000-01-01.
    NodeData* column(const wxString& dbName, bool key = false)
    {
        nodes.push_back(std::make_unique<NodeData>("in_" + dbName, false, false, "%Y-%m-%d", "",
                                                   "", "."));
        nodes.back()->setDbName(dbName, key);
        return nodes.back().get();
    }

    // A processor for PEOPLE with the four columns, prepared.
    std::unique_ptr<ImportRecordProcessor> processor(bool insert, bool update, bool report)
    {
        // The processor is made through the factory from a prototype that carries the three
        // options; create hands back a base pointer, cast back here to reach the processor's own
        // methods.
        ImportProcessorFactory factory(ImportRecordProcessor(insert, update, report));
        std::unique_ptr<ImportRecordProcessor> p(
            static_cast<ImportRecordProcessor*>(factory.create(nullptr)));
        // Columns go in as ID, NAME, CODE, BORN, which is also the parameter order: Column #2 in
        // the binding test is NAME.
        for (NodeData* node : {id, name, code, born})
            p->addColumn(node);
        p->prepare("PEOPLE");
        return p;
    }

    // An empty codeText gives CODE no value at all, not an empty string, so the column is written
    // as NULL and people() shows it as '-'.
    bool process(ImportRecordProcessor& p, const wxString& idText, const wxString& nameText,
                 const wxString& codeText = wxString(), const wxString& bornText = "2000-01-01")
    {
        InputRecord record;
        record.setValue(id, idText);
        record.setValue(name, nameText);
        if (!codeText.empty())
            record.setValue(code, codeText);
        record.setValue(born, bornText);
        return p.process(record);
    }

    // NULL codes become '-' and dates are cast to text, and ordering by id makes the rows
    // comparable as a fixed list.
    std::vector<std::string> people()
    {
        return db.rows("select id, name, coalesce(code, '-'), cast(born as varchar(10))"
                       " from people order by id");
    }

    EngineDatabase db{{peopleTable,
                       "insert into people values (1, 'Ann', 'A1', '1990-05-01')"}};
    std::vector<std::unique_ptr<NodeData>> nodes;
    NodeData *id, *name, *code, *born;
};
} // namespace

TEST_F(ImportTest, StatementsFollowTheMappingAndQuoting)
{
    // A ntVirtualOmitted column is counted by the processor but appears in neither statement.
    NodeData* omitted = column("OMITTED");
    omitted->type = ntVirtualOmitted;
    ImportRecordProcessor p(true, true, true);
    p.addColumn(id);
    p.addColumn(omitted);
    p.addColumn(name);
    // The count stays at 3 (ID, OMITTED, NAME) because a repeated node is ignored.
    p.addColumn(name);  // a column is added once
    EXPECT_EQ(3, p.columnCount());
    p.prepare("PEOPLE");
    EXPECT_EQ("INSERT INTO PEOPLE (ID, NAME) values (?, ?)", p.getInsertSql());
    // The SET list holds every mapped column, key included, and the key is matched again in the
    // WHERE, so this UPDATE takes three parameters for two columns.
    EXPECT_EQ("UPDATE PEOPLE set ID = ?, NAME = ? where ID = ?", p.getUpdateSql());

    // With quoting on, the table and every column are wrapped in double quotes; TearDown switches
    // it on again in any case.
    setQuoteNames(true);
    ImportRecordProcessor quoted(true, false, true);
    quoted.addColumn(id);
    quoted.addColumn(name);
    quoted.prepare("PEOPLE");
    EXPECT_EQ("INSERT INTO \"PEOPLE\" (\"ID\", \"NAME\") values (?, ?)", quoted.getInsertSql());
}

TEST_F(ImportTest, KeyColumnsAreMatchedAfterTheSetList)
{
    // Both key columns come last in the table and in the mapping, so the expected UPDATE shows the
    // WHERE parameters following the whole SET list.
    db.tdb.run({"create table keyed (a varchar(5), b varchar(5), c varchar(5),"
                " k1 integer not null, k2 integer not null, primary key (k1, k2))"});
    NodeData* a = column("A");
    NodeData* b = column("B");
    NodeData* c = column("C");
    NodeData* k1 = column("K1", true);
    NodeData* k2 = column("K2", true);
    // The new table is committed and a fresh transaction started before the insert and the
    // processor's statements use it.
    DatabaseConnection::getInstance().commitTransaction();
    DatabaseConnection::getInstance().startTransaction();
    IBPP::Statement insert = db.prepare("insert into keyed values ('a', 'b', 'c', 1, 2)");
    insert->Execute();

    ImportRecordProcessor p(false, true, true);
    for (NodeData* node : {a, b, c, k1, k2})
        p.addColumn(node);
    p.prepare("KEYED");
    EXPECT_EQ("UPDATE KEYED set A = ?, B = ?, C = ?, K1 = ?, K2 = ? where K1 = ? and K2 = ?",
              p.getUpdateSql());

    // Only A and the keys get values, yet B and C end up NULL: the UPDATE writes every mapped
    // column, and a column without a value is written as NULL.
    InputRecord record;
    record.setValue(a, "x");
    record.setValue(k1, "1");
    record.setValue(k2, "2");
    EXPECT_TRUE(p.process(record));
    EXPECT_EQ(std::vector<std::string>{"x|<null>|<null>|1|2"},
              db.rows("select a, b, c, k1, k2 from keyed"));

    // Without K1 the row is not found (NULL matches nothing): the missing-row prompt.
    InputRecord noKey;
    noKey.setValue(a, "y");
    noKey.setValue(k2, "2");
    ShownRecordPrompt shown;
    // The row is not found, yet process still returns true: a missing row is reported in a prompt,
    // not treated as a refused record.
    wxTEST_DIALOG(EXPECT_TRUE(p.process(noKey)), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ("The following record does not exist in the database", shown.message);
}

TEST_F(ImportTest, UpdateWithoutKeyColumnStopsWhilePreparing)
{
    // Update is on and NAME is the only column, with no key among the mapped columns, so prepare
    // throws before any record is read.
    ImportRecordProcessor p(false, true, true);
    p.addColumn(name);
    try
    {
        p.prepare("PEOPLE");
        FAIL() << "no stop";
    }
    catch (const StopImportException& e)
    {
        EXPECT_EQ("Need primary key column(s) to update records in PEOPLE", e.getMessage());
    }
}

TEST_F(ImportTest, InsertOnlyWithADuplicateKey)
{
    auto p = processor(true, false, true);
    // Id 2 is new, so the insert succeeds.
    EXPECT_TRUE(process(*p, "2", "Bob"));
    ShownRecordPrompt shown;
    // Id 1 exists and update is off, so the record is refused; the prompt lists only the key
    // column ID with its value.
    wxTEST_DIALOG(EXPECT_FALSE(process(*p, "1", "Ann again")),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ("The record with this key already exists in the database\n"
              "(or some other unique key is violated)",
              shown.message);
    EXPECT_EQ((std::vector<std::pair<wxString, wxString>>{{"ID", "1"}}), shown.rows);

    // With reporting off the same duplicate is refused without a prompt, and neither refused
    // record touched Ann's row.
    auto silent = processor(true, false, false);
    EXPECT_FALSE(process(*silent, "1", "Ann once more")) << "no prompt without reporting";
    EXPECT_EQ((std::vector<std::string>{"1|Ann|A1|1990-05-01", "2|Bob|-|2000-01-01"}), people());
}

TEST_F(ImportTest, InsertAndUpdateWithAnExistingRow)
{
    // Counts the updates, to show that a record that was inserted is not updated too.
    db.tdb.run({"create table updates (n integer)", "insert into updates values (0)",
                "create trigger people_bu for people before update as"
                " begin update updates set n = n + 1; end"});
    // Commits the trigger and its table so the statements below run with the trigger in place.
    DatabaseConnection::getInstance().commitTransaction();
    DatabaseConnection::getInstance().startTransaction();

    auto p = processor(true, true, true);
    // Id 1 exists, so with both options on the row is updated: name and birth date change and code
    // stays A1.
    EXPECT_TRUE(process(*p, "1", "Ann B.", "A1", "1990-05-02"));
    EXPECT_TRUE(process(*p, "3", "Cid"));
    EXPECT_EQ((std::vector<std::string>{"1|Ann B.|A1|1990-05-02", "3|Cid|-|2000-01-01"}), people());
    // The trigger ran once, for id 1 only: id 3 was inserted and not also updated.
    EXPECT_EQ("1", db.text("select n from updates"));
}

TEST_F(ImportTest, InsertAndUpdateWhenAnotherUniqueKeyIsViolated)
{
    auto p = processor(true, true, true);
    ShownRecordPrompt shown;
    // Id 5 is new but reuses Ann's code A1, so the insert breaks the CODE constraint; the record
    // is refused with the general message and the server's text.
    wxTEST_DIALOG(EXPECT_FALSE(process(*p, "5", "Eve", "A1")),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_TRUE(shown.message.StartsWith("Record cannot be imported\n\n")) << shown.message;
    // No column number appears because every value was bound; the statement itself failed.
    EXPECT_FALSE(shown.message.Contains("Column #"));
    EXPECT_TRUE(shown.message.Contains("violation of PRIMARY or UNIQUE KEY")) << shown.message;
    EXPECT_EQ(1u, people().size());
}

TEST_F(ImportTest, UpdateOnlyWithAMissingRow)
{
    auto p = processor(false, true, true);
    ShownRecordPrompt shown;
    // Update only and id 9 is missing: the prompt is shown, and the record still counts as
    // processed.
    wxTEST_DIALOG(EXPECT_TRUE(process(*p, "9", "Nobody")),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ("The following record does not exist in the database", shown.message);
    // ID, NAME and BORN have values; CODE was given none, so it is not listed.
    EXPECT_EQ(3u, shown.rows.size()) << "every mapped value of the record";

    EXPECT_EQ(1, p->getRecordsNotFound());

    // Ids 9 and 8 are missing and only counted; id 1 is updated, and its CODE becomes NULL because
    // the record has no code.
    auto silent = processor(false, true, false);
    EXPECT_TRUE(process(*silent, "9", "Nobody")) << "counts, without a prompt";
    EXPECT_TRUE(process(*silent, "1", "Ann C."));
    EXPECT_TRUE(process(*silent, "8", "Nobody either"));
    EXPECT_EQ((std::vector<std::string>{"1|Ann C.|-|2000-01-01"}), people());
    // Counted as imported, yet never written: the run is told how many, prompt or not.
    EXPECT_EQ(2, silent->getRecordsNotFound());
    // getTable returns the name given to prepare.
    EXPECT_EQ("PEOPLE", silent->getTable());

    // A remembered answer shows no prompt, and the record is still noted.
    auto remembered = processor(false, true, true);
    // Clearing always show answers the next missing-row prompt too, so id 6 passes without a
    // window and both misses are counted.
    wxTEST_DIALOG(EXPECT_TRUE(process(*remembered, "7", "Nobody")),
                  wxExpectModal<RecordDialog>(wxID_OK).keepAlwaysShow(false));
    EXPECT_TRUE(process(*remembered, "6", "Nobody"));
    EXPECT_EQ(2, remembered->getRecordsNotFound());
}

TEST_F(ImportTest, LayerFailureWhileBindingNamesTheColumn)
{
    auto p = processor(true, false, true);
    ShownRecordPrompt shown;
    // Longer than any VARCHAR: the client layer refuses it while binding column 2.
    wxTEST_DIALOG(EXPECT_FALSE(process(*p, "4", wxString('x', 40000))),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    // NAME is bound second, after ID, so the refused 40000-character value is reported as Column
    // #2.
    EXPECT_TRUE(shown.message.StartsWith("Record cannot be imported\n\nColumn #2\n")) << shown.message;

    // A failure of the statement itself names no column.
    wxTEST_DIALOG(EXPECT_FALSE(process(*p, "4", wxString('x', 21))),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_FALSE(shown.message.Contains("Column #")) << shown.message;
    EXPECT_TRUE(shown.message.Contains("string right truncation")) << shown.message;
}

TEST_F(ImportTest, ValueThatDoesNotConvert)
{
    auto p = processor(true, true, true);
    ShownRecordPrompt shown;
    // Skip: the record is left out.
    wxTEST_DIALOG(EXPECT_FALSE(process(*p, "6", "Fay", "", "soon")),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ("Cannot convert value to target datatype: DATE.", shown.message);
    EXPECT_EQ((std::vector<std::pair<wxString, wxString>>{{"BORN", "soon"}}), shown.rows);
    // Setting NULL is offered because BORN is not a key column.
    EXPECT_TRUE(shown.offersSetNull);

    // Set null, remembered for the rest of the run: NULL in the INSERT and the UPDATE.
    wxTEST_DIALOG(EXPECT_TRUE(process(*p, "6", "Fay", "", "soon")),
                  wxExpectModal<RecordDialog>(wxID_APPLY).keepAlwaysShow(false));
    // Id 1 exists, so this goes through the UPDATE, where the remembered answer nulls BORN without
    // a prompt; CODE is NULL too since the record has none.
    EXPECT_TRUE(process(*p, "1", "Ann D.", "", "later"));
    EXPECT_EQ((std::vector<std::string>{"1|Ann D.|-|<null>", "6|Fay|-|<null>"}), people());
}

TEST_F(ImportTest, BooleanColumnsTakeTrueOrFalseInAnyCase)
{
    db.tdb.run({"create table flags (id integer not null primary key, flag boolean)"});
    NodeData* flag = column("FLAG");
    DatabaseConnection::getInstance().commitTransaction();
    DatabaseConnection::getInstance().startTransaction();
    // A processor with insert only and reporting on, over ID and the BOOLEAN column FLAG.
    ImportRecordProcessor p(true, false, true);
    p.addColumn(id);
    p.addColumn(flag);
    p.prepare("FLAGS");
    auto import = [&](const wxString& idText, const wxString& flagText) {
        InputRecord record;
        record.setValue(id, idText);
        record.setValue(flag, flagText);
        return p.process(record);
    };
    EXPECT_TRUE(import("1", "true"));
    EXPECT_TRUE(import("2", "FALSE"));
    // Surrounding spaces are ignored along with case, so " True " is stored as TRUE.
    EXPECT_TRUE(import("3", " True "));

    // Anything else is a value that does not convert.
    ShownRecordPrompt shown;
    // "1" is not accepted as a boolean: the record is refused and the prompt offers set null.
    wxTEST_DIALOG(EXPECT_FALSE(import("4", "1")), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ("Cannot convert value to target datatype: BOOLEAN.", shown.message);
    EXPECT_TRUE(shown.offersSetNull);
    EXPECT_EQ((std::vector<std::string>{"1|TRUE", "2|FALSE", "3|TRUE"}),
              db.rows("select id, cast(flag as varchar(5)) from flags order by id"));
}

TEST_F(ImportTest, OneDecimalDigitsWarningPerValue)
{
    // The key goes to three parameters (INSERT, SET and WHERE); the user hears of it once.
    auto p = processor(true, true, true);
    ShownWarning shown;
    // A decimal key triggers the decimal-digits warning.
    wxTEST_DIALOG(EXPECT_TRUE(process(*p, "2.5", "Bob")), ExpectWarning(shown, false));
    // One warning although the value goes to three parameters.
    EXPECT_EQ(1, shown.count);
    EXPECT_TRUE(shown.texts.Contains("Converting value 2.5 for column ID")) << shown.texts;
    // Two rows: the record with key 2.5 was still inserted as a new row.
    EXPECT_EQ(2u, people().size());
    // Turns the warning back on so the choice made in this test does not carry into later ones.
    setDecimalDigitsLostWarningHidden(false);
}

TEST_F(ImportTest, RememberedAnswerLastsUntilReset)
{
    auto p = processor(true, false, true);
    // Skipping the duplicate with always show cleared stores the answer.
    wxTEST_DIALOG(EXPECT_FALSE(process(*p, "1", "a")),
                  wxExpectModal<RecordDialog>(wxID_OK).keepAlwaysShow(false));
    EXPECT_FALSE(process(*p, "1", "b")) << "answered without a window";
    // After the reset the same error opens the window again.
    resetRecordErrorAnswers();
    wxTEST_DIALOG(EXPECT_FALSE(process(*p, "1", "c")), wxExpectModal<RecordDialog>(wxID_OK));
}

TEST_F(ImportTest, StopInAPromptEndsTheRun)
{
    auto p = processor(true, false, true);
    // Cancel in a record prompt means stop: process throws StopImportException instead of
    // returning.
    wxTEST_DIALOG(EXPECT_THROW(process(*p, "1", "a"), StopImportException),
                  wxExpectModal<RecordDialog>(wxID_CANCEL));
}

TEST_F(ImportTest, NeitherInsertNorUpdateWritesNothingAndCountsAll)
{
    auto p = processor(false, false, true);
    // With both options off the record counts as processed while the table keeps its one row.
    EXPECT_TRUE(process(*p, "7", "Hal"));
    EXPECT_EQ(1u, people().size());
}

TEST_F(ImportTest, ARunsDecisionsWithAScriptedPrompt)
{
    // No window at all: the prompt the run installs answers and records the questions.
    ScriptedPrompt prompt({wxID_OK, wxID_APPLY});
    // The scripted prompt is installed for this scope; its first answer skips, its second sets
    // null, and once the script is used up the next question stops the run.
    ScopedRecordPrompt use(prompt);
    auto p = processor(true, false, true);
    EXPECT_FALSE(process(*p, "1", "Ann again")) << "duplicate key, skipped";
    EXPECT_TRUE(process(*p, "6", "Fay", "", "soon")) << "set null";
    // The 7.5 key raises only a warning, which takes no scripted answer; the row is stored with id
    // 7.
    EXPECT_TRUE(process(*p, "7.5", "Gus"));
    EXPECT_THROW(process(*p, "1", "Ann once more"), StopImportException) << "script ends: stop";

    // Three questions: the first duplicate, the bad date, and the last duplicate, asked after the
    // script ran out.
    ASSERT_EQ(3u, prompt.asked.size());
    EXPECT_EQ(RecordErrorKind::recordExists, prompt.asked[0].kind);
    EXPECT_TRUE(prompt.asked[0].keysOnly);
    EXPECT_EQ(RecordErrorKind::invalidValue, prompt.asked[1].kind);
    EXPECT_TRUE(prompt.asked[1].allowSetNull);
    EXPECT_EQ((std::vector<std::pair<wxString, wxString>>{{"BORN", "soon"}}), prompt.asked[1].values);
    ASSERT_EQ(1u, prompt.warnings.size()) << "one decimal-digits warning for the key";
    EXPECT_EQ(RecordWarningKind::decimalDigitsLost, prompt.warnings[0].kind);
    EXPECT_TRUE(prompt.warnings[0].message.Contains("Converting value 7.5 for column ID"))
        << prompt.warnings[0].message;
    EXPECT_EQ((std::vector<std::string>{"1|Ann|A1|1990-05-01", "6|Fay|-|<null>",
                                        "7|Gus|-|2000-01-01"}),
              people());
}

TEST_F(ImportTest, AValueHoldingAZeroCharacterIsNeverBoundCut)
{
    // A string holding one zero character.
    const wxString zero(wxUniChar(0));
    db.tdb.run({"insert into people values (2, 'Bob', 'B2', '1991-01-01')"});
    DatabaseConnection::getInstance().commitTransaction();
    DatabaseConnection::getInstance().startTransaction();

    // Inserted: the value is not convertible, and may be set null.
    auto inserting = processor(true, false, true);
    ShownRecordPrompt shown;
    // A zero inside NAME is reported as not convertible to STRING, not bound as the text before
    // it.
    wxTEST_DIALOG(EXPECT_FALSE(process(*inserting, "5", "A" + zero + "B")),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ("Cannot convert value to target datatype: STRING.", shown.message);
    EXPECT_TRUE(shown.offersSetNull);
    // Answering set null stores NAME as NULL for row 5 and is remembered.
    wxTEST_DIALOG(EXPECT_TRUE(process(*inserting, "5", "A" + zero + "B")),
                  wxExpectModal<RecordDialog>(wxID_APPLY).keepAlwaysShow(false));

    // An update by the key 1<0>X must not find the row of key 1; a key is never set
    // null, also not by the answer remembered just now.
    auto updating = processor(false, true, true);
    ShownRecordPrompt keyShown;
    // Key 1<0>X does not convert to INTEGER, so no update is attempted and row 1 keeps Ann.
    wxTEST_DIALOG(EXPECT_FALSE(process(*updating, "1" + zero + "X", "Overwritten")),
                  wxExpectModal<RecordDialog>(wxID_OK).into(keyShown));
    EXPECT_EQ("Cannot convert value to target datatype: INTEGER (32bit).", keyShown.message);
    EXPECT_FALSE(keyShown.offersSetNull);
    // A VARCHAR key makes the same point for text: K1<0>X must not match the row K1.
    db.tdb.run({"create table codes (code varchar(10) not null primary key, name varchar(20))",
                "insert into codes values ('K1', 'first')"});
    DatabaseConnection::getInstance().commitTransaction();
    DatabaseConnection::getInstance().startTransaction();
    NodeData* codeKey = column("CODE", true);
    ImportRecordProcessor codes(false, true, true);
    codes.addColumn(codeKey);
    codes.addColumn(name);
    codes.prepare("CODES");
    InputRecord record;
    record.setValue(codeKey, "K1" + zero + "X");
    record.setValue(name, "second");
    ShownRecordPrompt codeShown;
    wxTEST_DIALOG(EXPECT_FALSE(codes.process(record)),
                  wxExpectModal<RecordDialog>(wxID_OK).into(codeShown));
    // Even a text key is never offered set null.
    EXPECT_FALSE(codeShown.offersSetNull);

    // Ann and Bob are unchanged; the only new row is 5, with NAME and CODE NULL.
    EXPECT_EQ((std::vector<std::string>{"1|Ann|A1|1990-05-01", "2|Bob|B2|1991-01-01",
                                        "5|<null>|-|2000-01-01"}),
              people());
    // The CODES row still holds its first name: K1<0>X matched nothing.
    EXPECT_EQ(std::vector<std::string>{"K1|first"}, db.rows("select code, name from codes"));
}
