// Comparing input records with table rows: the states filed in the row store, the
// value rules of each column type, the prompts, and the scan for rows that the input
// does not hold.
#include "EngineDatabase.h"
#include "RecordPromptExpectation.h"
#include "ScriptedPrompt.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <wx/datetime.h>

#include "database/GridRowStore.h"
#include "database/TextConversion.h"
#include "engine/CompareProcessorFactory.h"
#include "engine/CompareRecordProcessor.h"
#include "engine/ImportRecordProcessor.h"
#include "engine/InputRecord.h"
#include "engine/Progress.h"
#include "engine/StopImportException.h"
#include "engine/ValueConversion.h"
#include "model/NodeData.h"

namespace
{
struct Options
{
    bool trim = false;
    bool emptyAsNull = false;
    bool compared = true;
    NodeType type = ntInputValue;
    wxString separator = ".";
    wxString dateFormat = "%d.%m.%Y";
};

// The messages of the scan; answers Cancel from the cancelAt-th message on.
class RecordingProgress : public Progress
{
public:
    bool step(int32_t, const wxString& message) override
    {
        messages.push_back(message.utf8_string());
        if (cancelAt && messages.size() >= cancelAt)
            cancel();
        return !isCancelled();
    }
    std::vector<std::string> messages;
    size_t cancelAt = 0;
};

// Which states a comparison keeps, in the order of the run's check boxes.
struct Mask
{
    bool identical, different, notInDatabase, missingFromInput;
};
const Mask allStates{true, true, true, true};
const Mask defaultStates{false, true, true, false};

using Text = std::optional<wxString>;  // nullopt: the record has no value for the column

class CompareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetRecordErrorAnswers();
        setDecimalDigitsLostWarningHidden(true);
    }
    void TearDown() override
    {
        proc.reset();
        setDecimalDigitsLostWarningHidden(false);
        setQuoteNames(true);
    }

    void open(const std::vector<std::string>& ddl, const std::string& charset = "UTF8")
    {
        proc.reset();
        db.reset();
        db = std::make_unique<EngineDatabase>(ddl, charset);
    }

    NodeData* column(const wxString& name, bool key = false, const Options& o = Options())
    {
        nodes.push_back(std::make_unique<NodeData>("in_" + name, o.emptyAsNull, o.trim, o.dateFormat,
                                                   "%H:%M:%S", "%Y-%m-%d %H:%M:%S", o.separator));
        NodeData* node = nodes.back().get();
        node->type = o.type;
        node->includeWhenComparing = o.compared;
        node->setDbName(name, key);
        return node;
    }

    void prepare(const wxString& table, const Mask& mask = allStates)
    {
        proc = std::make_unique<CompareRecordProcessor>(mask.identical, mask.different,
                                                        mask.notInDatabase, mask.missingFromInput);
        proc->setResultStore(&store);
        for (auto& node : nodes)
            proc->addColumn(node.get());
        proc->prepare(table);
    }

    // One record with a text (or none) per column, in column order.
    bool compare(const std::vector<Text>& texts)
    {
        InputRecord record;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i])
                record.setValue(nodes[i].get(), *texts[i]);
        return proc->process(record);
    }

    void scan()
    {
        RecordingProgress progress;
        proc->findMissingRecords(progress);
    }

    // Each row of the store: its state ("N" new, "I" identical, "D>" input row of a
    // different pair, "D<" its table row, "M" not in the input file), then its cells,
    // "-" for NULL.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (int r = 0; r < store.getRowCount(); ++r)
        {
            const DataGridRowBuffer& row = store.getRow(r);
            std::string text = row.isNew()         ? "N "
                               : row.isIdentical() ? "I "
                               : row.isDifferent() ? (row.isInputRowOfPair() ? "D> " : "D< ")
                                                   : "M ";
            for (int c = 0; c < store.getColumnCount(); ++c)
                text += (c ? "|" : "") + (store.isCellNull(r, c) ? std::string("-")
                                                                 : store.getCellText(r, c).utf8_string());
            out.push_back(text);
        }
        return out;
    }

    // One value through an import and then a comparison, as a user runs them on a file:
    // the record k gives text for column (and its key k, nothing else); the table's row
    // k holds initial (an SQL literal) in that column, or there is no row k (null).
    struct ValueCase
    {
        const char* column;
        wxString text;
        Options options;
        const char* initial;
        const char* imported;  // "stored [value]" (", warned" after a warning) or "refused (why)"
        const char* compared;  // "Identical", "Different, shows [input]", "New, shows
                               // [input]" (", warned" after a warning) or "refused (why)"
    };

    // Runs every case of table (columns: ID, the integer key, then columns) and
    // checks what the import stored and what the comparison of the same record found;
    // a refusal names the type that the value does not convert to, or the prompt's kind.
    void importThenCompare(const wxString& table, const std::vector<const char*>& columns,
                           const std::vector<ValueCase>& cases)
    {
        for (size_t k = 0; k < cases.size(); ++k)
            if (cases[k].initial)
                db->prepare("insert into " + table.utf8_string() + " (id, " + cases[k].column
                            + ") values (" + std::to_string(k) + ", " + cases[k].initial + ")")
                    ->Execute();
        nodes.clear();
        store.clear();
        column("ID", true);
        for (const char* name : columns)
            column(wxString(name).Upper());
        auto record = [&](const ValueCase& c, size_t k) {
            InputRecord r;
            r.setValue(nodes[0].get(), wxString::Format("%d", int(k)));
            for (size_t n = 1; n < nodes.size(); ++n)
            {
                const bool given = nodes[n]->dbName == wxString(c.column).Upper();
                const Options o = given ? c.options : Options();
                nodes[n]->trim = o.trim;
                nodes[n]->treatEmptyAsNull = o.emptyAsNull;
                nodes[n]->decimalSeparator = o.separator;
                if (given)
                    r.setValue(nodes[n].get(), c.text);
            }
            return r;
        };
        auto refusal = [](const ScriptedPrompt::Question& q) {
            const std::string prefix = "Cannot convert value to target datatype: ";
            std::string why = q.message.utf8_string();
            if (why.rfind(prefix, 0) == 0)  // the type's name, without the final "."
                return "refused (" + why.substr(prefix.size(), why.size() - prefix.size() - 1)
                       + ")";
            return "refused (" + q.kind.utf8_string() + ")";
        };

        ScriptedPrompt prompt(std::deque<int>(cases.size() * 2, wxID_OK));
        ScopedRecordPrompt use(prompt);
        std::vector<std::string> imported, compared;
        ImportRecordProcessor importer(true, true, true);
        for (auto& node : nodes)
            importer.addColumn(node.get());
        importer.prepare(table);
        for (size_t k = 0; k < cases.size(); ++k)
        {
            const size_t asked = prompt.asked.size(), warned = prompt.warnings.size();
            InputRecord r = record(cases[k], k);
            importer.process(r);
            const std::string stored = "select '[' || " + std::string(cases[k].column)
                                       + " || ']' from " + table.utf8_string()
                                       + " where id = " + std::to_string(k);
            if (prompt.asked.size() > asked)
                imported.push_back(refusal(prompt.asked.back()));
            else
                imported.push_back("stored " + db->text(stored)
                                   + (prompt.warnings.size() > warned ? ", warned" : ""));
        }

        prepare(table, {true, true, true, false});
        for (size_t k = 0; k < cases.size(); ++k)
        {
            const ValueCase& c = cases[k];
            const int before = store.getRowCount();
            const size_t asked = prompt.asked.size(), warned = prompt.warnings.size();
            InputRecord r = record(c, k);
            proc->process(r);
            std::string outcome;
            if (prompt.asked.size() > asked)
                outcome = refusal(prompt.asked.back());
            else if (store.getRowCount() == before)
                outcome = "not filed";
            else
            {
                const DataGridRowBuffer& row = store.getRow(before);
                const int n = int(std::find_if(nodes.begin(), nodes.end(), [&](const auto& node) {
                                      return node->dbName == wxString(c.column).Upper();
                                  }) - nodes.begin());
                const std::string shown = "[" + store.getCellText(before, n).utf8_string() + "]";
                outcome = row.isIdentical()   ? "Identical"
                          : row.isDifferent() ? "Different, shows " + shown
                          : row.isNew()       ? "New, shows " + shown
                                              : "?";
                if (prompt.warnings.size() > warned)
                    outcome += ", warned";
            }
            compared.push_back(outcome);
        }
        for (size_t k = 0; k < cases.size(); ++k)
        {
            const ValueCase& c = cases[k];
            const std::string what = std::string(c.column) + " \"" + c.text.utf8_string()
                                     + "\" (separator \"" + c.options.separator.utf8_string()
                                     + "\"" + (c.options.trim ? ", trim" : "") + ")";
            EXPECT_EQ(c.imported, imported[k]) << "import of " << what;
            EXPECT_EQ(c.compared, compared[k]) << "comparison of " << what;
        }
    }

    // A date, time or timestamp read by a format, through an import and then a
    // comparison of the same record: the import stores the value as the table casts it
    // to text (stored), or refuses it with the record prompt naming the column's type
    // (stored null); the comparison finds what was stored identical and asks about what
    // was refused. Columns: ID, the integer key, then those the cases name.
    struct FormatCase
    {
        const char* column;  // "D", "TM" or "TS": read by the date, time or timestamp format
        const char* format;
        wxString text;
        const char* stored;  // null: refused
    };

    void formatsThroughImportAndComparison(const wxString& table,
                                           const std::vector<const char*>& columns,
                                           const std::vector<FormatCase>& cases)
    {
        nodes.clear();
        column("ID", true);
        for (const char* name : columns)
            column(name);
        auto record = [&](size_t k) {
            const FormatCase& c = cases[k];
            InputRecord r;
            r.setValue(nodes[0].get(), wxString::Format("%d", int(k)));
            for (size_t n = 1; n < nodes.size(); ++n)
                if (nodes[n]->dbName == c.column)
                {
                    const wxString name(c.column);
                    (name == "D"    ? nodes[n]->dateFormat
                     : name == "TM" ? nodes[n]->timeFormat
                                    : nodes[n]->timestampFormat)
                        = c.format;
                    r.setValue(nodes[n].get(), c.text);
                }
            return r;
        };
        auto trace = [&](size_t k) {
            return std::string(cases[k].format) + " on \"" + cases[k].text.utf8_string() + "\"";
        };

        ScriptedPrompt prompt(std::deque<int>(cases.size() * 2, wxID_OK));
        ScopedRecordPrompt use(prompt);
        ImportRecordProcessor importer(true, false, true);
        for (auto& node : nodes)
            importer.addColumn(node.get());
        importer.prepare(table);
        for (size_t k = 0; k < cases.size(); ++k)
        {
            SCOPED_TRACE(trace(k));
            InputRecord r = record(k);
            const size_t asked = prompt.asked.size();
            importer.process(r);
            const std::string stored = db->text("select cast(" + std::string(cases[k].column)
                                                + " as varchar(24)) from " + table.utf8_string()
                                                + " where id = " + std::to_string(k));
            if (cases[k].stored)
            {
                EXPECT_EQ(asked, prompt.asked.size());
                EXPECT_EQ(cases[k].stored, stored);
            }
            else if (prompt.asked.size() != asked + 1)
                ADD_FAILURE() << "stored as " << stored;
            else
            {
                const wxString name(cases[k].column);
                EXPECT_EQ(std::string("Cannot convert value to target datatype: ")
                              + (name == "D" ? "DATE." : name == "TM" ? "TIME." : "TIMESTAMP."),
                          prompt.asked.back().message.utf8_string());
            }
        }

        prepare(table, {true, true, true, false});
        for (size_t k = 0; k < cases.size(); ++k)
        {
            SCOPED_TRACE(trace(k));
            const int before = store.getRowCount();
            const size_t asked = prompt.asked.size();
            InputRecord r = record(k);
            EXPECT_EQ(cases[k].stored != nullptr, proc->process(r));
            const bool identical
                = store.getRowCount() == before + 1 && store.getRow(before).isIdentical();
            if (cases[k].stored)
                EXPECT_TRUE(identical);
            else if (prompt.asked.size() != asked + 1)
                ADD_FAILURE() << "not asked about; " << (identical ? "Identical" : "filed otherwise");
        }
    }

    std::unique_ptr<EngineDatabase> db;
    std::vector<std::unique_ptr<NodeData>> nodes;
    GridRowStore store;
    std::unique_ptr<CompareRecordProcessor> proc;
};

const std::vector<std::string> peopleTable = {
    "create table people (id integer not null primary key, name varchar(10))",
    "insert into people values (1, 'a')", "insert into people values (2, 'b')",
    "insert into people values (3, 'c')", "insert into people values (4, 'd')"};
} // namespace

TEST_F(CompareTest, EveryStateIsFiledAndNumbered)
{
    open(peopleTable);
    column("ID", true);
    column("NAME");
    prepare("PEOPLE");
    EXPECT_TRUE(compare({"1", "a"}));
    EXPECT_TRUE(compare({"2", "x"}));
    EXPECT_TRUE(compare({"5", "e"}));
    EXPECT_TRUE(compare({"4", "d"}));
    scan();
    EXPECT_EQ((std::vector<std::string>{"I 1|a", "D> 2|x", "D< 2|b", "N 5|e", "I 4|d", "M 3|c"}),
              rows());
    const std::vector<std::string> labels = {"1", "2", "", "3", "4", "5"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(labels[size_t(r)], store.getRowLabel(r)) << r;
    EXPECT_EQ(1, store.getStateCount(RecordState::New));
    EXPECT_EQ(2, store.getStateCount(RecordState::Identical));
    EXPECT_EQ(2, store.getStateCount(RecordState::Different));
    EXPECT_EQ(1, store.getStateCount(RecordState::NotInInputFile));
}

TEST_F(CompareTest, TheStateMaskDecidesWhatIsKept)
{
    struct Case
    {
        Mask mask;
        std::vector<std::string> expected;
    } cases[] = {
        {defaultStates, {"D> 2|x", "D< 2|b", "N 5|e"}},
        {{true, false, false, false}, {"I 1|a"}},
        // Identical records are not kept but their keys still count for the scan.
        {{false, false, false, true}, {"M 3|c", "M 4|d"}},
        {{false, false, false, false}, {}},
    };
    for (const Case& c : cases)
    {
        nodes.clear();
        store.clear();
        open(peopleTable);
        column("ID", true);
        column("NAME");
        prepare("PEOPLE", c.mask);
        EXPECT_EQ(c.mask.different ? 4 : 0, proc->getStateMask() & 4);
        EXPECT_TRUE(compare({"1", "a"}));
        EXPECT_TRUE(compare({"2", "x"}));
        EXPECT_TRUE(compare({"5", "e"}));
        scan();
        EXPECT_EQ(c.expected, rows());
        EXPECT_EQ(c.mask.missingFromInput, !proc->getKeyIndex().empty());
        proc.reset();
        db.reset();
    }
}

TEST_F(CompareTest, CellFlagsOfADifferentPair)
{
    open({"create table t (id integer not null primary key, a varchar(5), b integer, c varchar(5))",
          "insert into t values (1, 'x', 10, 'kept')", "insert into t values (2, 'x', 10, 'kept')"});
    Options notCompared, omitted;
    notCompared.compared = false;
    omitted.type = ntVirtualOmitted;
    column("ID", true);
    column("A");
    column("B", false, notCompared);
    column("C", false, omitted);
    prepare("T");
    // A difference in a column left out of the comparison only: identical, flagged.
    EXPECT_TRUE(compare({"1", "x", "99", "other"}));
    EXPECT_TRUE(compare({"2", "y", "99", std::nullopt}));
    EXPECT_TRUE(compare({"3", "z", "5", "other"}));
    // The omitted column shows the table's value in both rows and never differs; a new
    // record leaves it NULL.
    EXPECT_EQ((std::vector<std::string>{"I 1|x|99|kept", "D> 2|y|99|kept", "D< 2|x|10|kept",
                                        "N 3|z|5|-"}),
              rows());

    bool ignored = false;
    const DataGridRowBuffer& identical = store.getRow(0);
    EXPECT_TRUE(identical.isInputRowOfPair());
    EXPECT_FALSE(identical.getCellFlags(1, ignored));
    EXPECT_FALSE(ignored);
    EXPECT_TRUE(identical.getCellFlags(2, ignored));
    EXPECT_TRUE(ignored);
    EXPECT_FALSE(identical.getCellFlags(3, ignored));

    for (int r : {1, 2})
    {
        const DataGridRowBuffer& row = store.getRow(r);
        EXPECT_EQ(r == 1, row.isInputRowOfPair());
        EXPECT_FALSE(row.getCellFlags(0, ignored));
        EXPECT_TRUE(row.getCellFlags(1, ignored));
        EXPECT_FALSE(ignored);
        EXPECT_TRUE(row.getCellFlags(2, ignored));
        EXPECT_TRUE(ignored);
    }
    EXPECT_FALSE(store.getRow(3).hasCellFlags());
}

TEST_F(CompareTest, ValuesAreComparedByTheRulesOfTheirType)
{
    open({"create table cmp (id integer not null primary key, i integer, bi bigint, n numeric(15,2),"
          " f float, tm time, d date, ts timestamp, ch char(5), vc varchar(10),"
          " bt blob sub_type text, oc char(3) character set octets)"});
    Options plain, trim, emptyNull, comma;
    trim.trim = true;
    emptyNull.emptyAsNull = true;
    comma.separator = ",";
    struct Case
    {
        const char* column;
        const char* tableValue;  // SQL literal
        wxString text;
        Options options;
        const char* expected;  // "=" equal, "!=" different, else the type name of a failure
    } cases[] = {
        {"i", "12", "12", plain, "="},
        // Blanks are no part of a number: those before it are passed over, those after
        // it are cut only where the options trim, as an import reads it.
        {"i", "12", " 12", plain, "="},
        {"i", "12", " 12 ", plain, "INTEGER (32bit)"},
        {"i", "12", " 12 ", trim, "="},
        {"i", "12", "+12", plain, "="},
        {"i", "12", "12.9", plain, "="},
        {"i", "12", "13", plain, "!="},
        {"i", "1000", "1e3", plain, "="},
        {"i", "12", "2147483648", plain, "INTEGER (32bit)"},
        {"i", "12", "12,5", comma, "="},
        {"i", "12", "twelve", plain, "INTEGER (32bit)"},
        // Empty is NULL only where the options say so: a number has no empty value.
        {"i", "null", "", emptyNull, "="},
        {"i", "12", "", emptyNull, "!="},
        {"i", "null", "", plain, "INTEGER (32bit)"},
        {"i", "null", "  ", emptyNull, "INTEGER (32bit)"},
        {"bi", "-5", "-5", plain, "="},
        {"bi", "9223372036854775807", "9223372036854775807", plain, "="},
        {"bi", "0", "--5", plain, "INTEGER (64bit)"},
        // Read exactly, whatever the form of the number.
        {"bi", "9007199254740993", "+9007199254740993", plain, "="},
        {"bi", "9007199254740993", "9007199254740993.0", plain, "="},
        {"bi", "9007199254740992", "9007199254740993.0", plain, "!="},
        {"bi", "9223372036854775807", "+9223372036854775807", plain, "="},
        {"bi", "12", "12.7", plain, "="},
        // As in an import, a lone minus sign is no number.
        {"bi", "0", "-", plain, "INTEGER (64bit)"},
        {"n", "0.10", "0.1", plain, "="},
        {"n", "12.50", "12,5", comma, "="},
        {"n", "12.50", "12.51", plain, "!="},
        {"n", "1", "abc", plain, "NUMERIC(15,2)"},
        {"f", "1.5", "1.5", plain, "="},
        {"f", "0.1", "0.1", plain, "="},  // compared in single precision
        {"f", "1.5", "3.5e38", plain, "FLOAT"},
        {"tm", "'10:20:30.0000'", "10:20:30", plain, "="},
        {"tm", "'10:20:30.5000'", "10:20:30", plain, "!="},
        {"tm", "'10:20:30.0000'", "10:70:30", plain, "TIME"},
        {"tm", "'10:20:30.5000'", "10:20:30.5", plain, "="},
        {"tm", "'10:20:30.1234'", "10:20:30.1234", plain, "="},
        {"tm", "'10:20:30.0000'", "10:20:30.0001", plain, "!="},
        {"tm", "'13:30:00.0000'", "01:30:00 PM", plain, "TIME"},
        {"d", "'2024-05-01'", "01.05.2024", plain, "="},
        {"d", "'2024-05-01'", "01.05.2024 and more", plain, "DATE"},
        {"d", "'2024-05-01'", "01.05.2024 ", plain, "="},
        {"d", "'2024-05-01'", "02.05.2024", plain, "!="},
        {"d", "'2024-05-01'", "2024-05-01", plain, "DATE"},
        {"ts", "'2024-05-01 10:20:30'", "2024-05-01 10:20:30", plain, "="},
        {"ts", "'2024-05-01 10:20:30'", "2024-05-01", plain, "TIMESTAMP"},
        {"ts", "'2024-05-01 10:20:30.2500'", "2024-05-01 10:20:30.25", plain, "="},
        {"ts", "'2024-05-01 10:20:30'", "2024-05-01 10:20:30+02:00", plain, "TIMESTAMP"},
        // CHAR: the engine's padding counts on neither side, as the engine compares.
        {"ch", "'AB'", "AB", plain, "="},
        {"ch", "'AB'", "AB ", plain, "="},
        {"ch", "'AB'", "AB   ", plain, "="},
        {"ch", "'AB'", "AB ", trim, "="},
        {"ch", "'AB'", " AB", plain, "!="},
        {"ch", "'AB'", "AB\t", plain, "!="},
        {"ch", "''", "", plain, "="},
        {"ch", "''", "  ", plain, "="},
        {"oc", "'a'", "a", plain, "="},
        {"oc", "'a'", "a ", plain, "!="},
        // VARCHAR keeps what was written, blanks too.
        {"vc", "'ab  '", "ab  ", plain, "="},
        {"vc", "'ab'", "ab ", plain, "!="},
        {"vc", "'ab '", "ab", plain, "!="},
        {"vc", "'abc'", "ABC", plain, "!="},  // case counts
        // Blanks beyond its length the engine drops when it stores a value; those within
        // it count. Anything else beyond it, the import refuses, and so is asked about.
        {"vc", "'abcdefghij'", "abcdefghij  ", plain, "="},
        {"vc", "'ab        '", "ab              ", plain, "="},
        {"vc", "'ab'", "ab              ", plain, "!="},
        {"vc", "'abcdefghij'", "abcdefghij  x", plain, "VARCHAR(10)"},
        {"ch", "'AB'", "ABCDEF", plain, "CHAR(5)"},
        {"ch", "'ABCDE'", "ABCDE   ", plain, "="},
        {"vc", "''", "", plain, "="},
        {"vc", "null", "", plain, "!="},
        {"vc", "''", "", emptyNull, "!="},
        {"vc", "null", "", emptyNull, "="},
        {"vc", "'x'", wxString::FromUTF8("\xc3\xa9"), plain, "!="},
        {"vc", "'\xc3\xa9'", wxString::FromUTF8("\xc3\xa9"), plain, "="},
        // Read as an import would bind it: a broken character converts to nothing.
        {"vc", "'ab'", wxString("ab") + wxUniChar(0xD800), plain, "STRING"},
        {"bt", "'some text'", "some text", plain, "="},
        // A text blob keeps its blanks, and empty it is '', unless the node says
        // otherwise, as an import writes it.
        {"bt", "'some text'", " some text ", plain, "!="},
        {"bt", "' some text '", " some text ", plain, "="},
        {"bt", "'some text'", " some text ", trim, "="},
        {"bt", "''", "", plain, "="},
        {"bt", "null", "", plain, "!="},
        {"bt", "'   '", "   ", plain, "="},
        {"bt", "null", "   ", emptyNull, "!="},
        {"bt", "null", "", emptyNull, "="},
        {"bt", "'some text '", "some text ", plain, "="},
        {"bt", "'some text'", "other", plain, "!="},
    };
    const char* const columns[] = {"i", "bi", "n", "f", "tm", "d", "ts", "ch", "vc", "bt", "oc"};
    for (size_t k = 0; k < std::size(cases); ++k)
    {
        const Case& c = cases[k];
        db->prepare("insert into cmp (id, " + std::string(c.column) + ") values (" + std::to_string(k)
                    + ", " + c.tableValue + ")")
            ->Execute();
        nodes.clear();
        store.clear();
        column("ID", true);
        std::vector<Text> texts = {wxString::Format("%d", int(k))};
        for (const char* name : columns)
        {
            column(wxString(name).Upper(), false, name == std::string(c.column) ? c.options : Options());
            texts.push_back(name == std::string(c.column) ? Text(c.text) : std::nullopt);
        }
        prepare("CMP", {true, true, true, false});
        std::string outcome;
        if (std::string(c.expected) == "=" || std::string(c.expected) == "!=")
        {
            EXPECT_TRUE(compare(texts));
            outcome = store.getRowCount() && store.getRow(0).isIdentical() ? "=" : "!=";
        }
        else
        {
            ShownRecordPrompt shown;
            bool compared = true;
            wxTEST_DIALOG(compared = compare(texts), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
            EXPECT_FALSE(compared);
            EXPECT_EQ(0, store.getRowCount());
            const std::string prefix = "Cannot convert value to target datatype: ";
            outcome = shown.message.utf8_string();
            if (outcome.rfind(prefix, 0) == 0)
                outcome = outcome.substr(prefix.size(), outcome.size() - prefix.size() - 1);
        }
        EXPECT_EQ(c.expected, outcome) << c.column << " " << c.tableValue << " vs \""
                                       << c.text.utf8_string() << "\"";
        proc.reset();
    }
}

// What an import wrote from a text, the comparison of the same text finds identical:
// the two read every value alike.
TEST_F(CompareTest, WhatAnImportWroteComparesIdentical)
{
    open({"create table t (id integer not null primary key, sm smallint, i integer, bi bigint,"
          " n18 numeric(18,4), d92 decimal(9,2), dp double precision, f float, d date, tm time,"
          " ts timestamp, ch char(10), vc varchar(10), oc char(4) character set octets,"
          " bo boolean, bt blob sub_type text, bb blob sub_type binary)"});
    Options plain, trim, comma;
    trim.trim = true;
    comma.separator = ",";
    struct Case
    {
        const char* column;
        wxString text;
        Options options;
    };
    const Case cases[] = {
        {"sm", "-32768", plain}, {"sm", "32767", plain}, {"sm", "+7", plain}, {"sm", " 12", plain},
        {"i", "2147483647", plain}, {"i", "-2147483648", plain}, {"i", "1.5", plain},
        {"i", "-1.9", plain}, {"i", "1e3", plain}, {"i", "007", plain},
        {"i", "1.99999999999999999", plain}, {"i", "3,75", comma},
        {"bi", "9223372036854775807", plain}, {"bi", "-9223372036854775808", plain},
        {"bi", "+9007199254740993", plain}, {"bi", "9007199254740993.0", plain},
        {"bi", "12.7", plain}, {"bi", "9.2e18", plain}, {"bi", "-9007199254740993.5", plain},
        {"n18", "12345678901234.5678", plain}, {"n18", "-922337203685477.5808", plain},
        {"n18", "922337203685477.5807", plain}, {"n18", "0.00005", plain},
        {"n18", "-0.00005", plain}, {"n18", "1,5", comma}, {"n18", "1e-3", plain},
        {"d92", "21474836.47", plain}, {"d92", "-0.005", plain}, {"d92", "0.125", plain},
        {"dp", "0.1", plain}, {"dp", "1e308", plain}, {"dp", "-2.5e-300", plain},
        {"f", "3.4e38", plain}, {"f", "0.1", plain}, {"f", "16777217", plain},
        {"d", "29.02.2024", plain}, {"d", "01.01.0001", plain}, {"d", "31.12.9999 ", plain},
        {"d", " 01.05.2024 ", trim},
        {"tm", "23:59:59.9999", plain}, {"tm", "12:34:56.789", plain}, {"tm", "00:00:00", plain},
        {"ts", "2024-02-29 23:59:59.5", plain}, {"ts", "2024-03-01 00:00:00", plain},
        {"ch", "ab  ", plain}, {"ch", "  ab", plain}, {"ch", "", plain}, {"ch", "   ", plain},
        {"ch", " ab ", trim}, {"ch", wxString::FromUTF8("Ã©tÃ©  "), plain},
        {"ch", "abcdefghij", plain},
        {"vc", "ab  ", plain}, {"vc", "", plain}, {"vc", " ", plain}, {"vc", " ab ", trim},
        {"vc", wxString::FromUTF8("Ã© "), plain},
        {"oc", "a", plain}, {"oc", "abcd", plain},
        {"bo", "true", plain}, {"bo", " FALSE ", plain},
        {"bt", " x ", plain}, {"bt", "", plain}, {"bt", "   ", plain}, {"bt", "a\nb", plain},
        {"bb", "AB", plain}, {"bb", " AB ", plain},
    };
    const char* const columns[] = {"sm", "i",  "bi", "n18", "d92", "dp", "f",  "d",
                                   "tm", "ts", "ch", "vc",  "oc",  "bo", "bt", "bb"};
    column("ID", true);
    for (const char* name : columns)
        column(wxString(name).Upper());
    auto record = [&](size_t k) {
        const Case& c = cases[k];
        InputRecord r;
        r.setValue(nodes[0].get(), wxString::Format("%d", int(k)));
        for (size_t n = 1; n < nodes.size(); ++n)
            if (nodes[n]->dbName == wxString(c.column).Upper())
            {
                nodes[n]->trim = c.options.trim;
                nodes[n]->decimalSeparator = c.options.separator;
                r.setValue(nodes[n].get(), c.text);
            }
        return r;
    };
    auto reset = [&] {
        for (size_t n = 1; n < nodes.size(); ++n)
        {
            nodes[n]->trim = false;
            nodes[n]->decimalSeparator = ".";
        }
    };

    // No question may come; each one is recorded, and answered to go on.
    ScriptedPrompt prompt(std::deque<int>(std::size(cases) * 2, wxID_OK));
    ScopedRecordPrompt use(prompt);
    ImportRecordProcessor importer(true, false, true);
    for (auto& node : nodes)
        importer.addColumn(node.get());
    importer.prepare("T");
    for (size_t k = 0; k < std::size(cases); ++k)
    {
        InputRecord r = record(k);
        const size_t asked = prompt.asked.size();
        EXPECT_TRUE(importer.process(r)) << cases[k].column << " \"" << cases[k].text.utf8_string() << "\"";
        if (prompt.asked.size() > asked)
            ADD_FAILURE() << cases[k].column << " \"" << cases[k].text.utf8_string()
                          << "\": " << prompt.asked.back().message.utf8_string();
        reset();
    }

    prepare("T", {true, true, true, false});
    for (size_t k = 0; k < std::size(cases); ++k)
    {
        const int before = store.getRowCount();
        InputRecord r = record(k);
        EXPECT_TRUE(proc->process(r));
        reset();
        const Case& c = cases[k];
        EXPECT_TRUE(store.getRowCount() == before + 1 && store.getRow(before).isIdentical())
            << c.column << " \"" << c.text.utf8_string() << "\" stored as "
            << db->text(std::string("select cast(") + c.column + " as varchar(40)) from t where id = "
                        + std::to_string(k));
    }
}

// Seconds may go on with their fraction wherever they end in the format, for the import
// and the comparison alike; a format that reads the "." itself keeps its milliseconds.
TEST_F(CompareTest, AFractionOfTheSecondsIsReadWhereverTheSecondsEnd)
{
    open({"create table fr (id integer not null primary key, tm time, ts timestamp)"});
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    // The import stores what it reads and refuses the rest; the comparison reads each
    // text as the import did.
    formatsThroughImportAndComparison("FR", {"TM", "TS"}, {
        {"TS", "%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.123Z", "2024-01-05 10:00:00.1230"},
        {"TS", "%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00Z", "2024-01-05 10:00:00.0000"},
        {"TS", "%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.5Z", "2024-01-05 10:00:00.5000"},
        {"TS", "%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.12340Z", "2024-01-05 10:00:00.1234"},
        {"TS", "%Y-%m-%dT%H:%M:%S+01:00", "2024-01-05T10:00:00.25+01:00", "2024-01-05 10:00:00.2500"},
        {"TS", "%Y-%m-%dT%TZ", "2024-01-05T10:00:07.75Z", "2024-01-05 10:00:07.7500"},
        {"TS", "%Y-%m-%d %I:%M:%S %p", "2024-01-05 10:00:09.5 " + pm, "2024-01-05 22:00:09.5000"},
        {"TS", "%Y-%m-%dT%H:%M:%S.%lZ", "2024-01-05T10:00:00.5Z", "2024-01-05 10:00:00.0050"},
        {"TM", "%H:%M:%SZ", "10:00:00.25Z", "10:00:00.2500"},
        {"TM", "%H:%M:%S   ", "10:00:00.0001", "10:00:00.0001"},
        {"TS", "%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.12345Z", nullptr},
        {"TS", "%Y-%m-%dT%H:%M:%SZ", "2024-01-05T10:00:00.Z", nullptr},
        {"TM", "%H:%M:%SZ", "10:00:00.5", nullptr},
    });
    // A fraction that the table does not hold differs.
    nodes[2]->timestampFormat = "%Y-%m-%dT%H:%M:%SZ";
    EXPECT_TRUE(compare({"0", Text(), "2024-01-05T10:00:00.124Z"}));
    EXPECT_TRUE(store.getRow(store.getRowCount() - 2).isDifferent());
}

// A year of %Y has four digits, and an AM or PM beside a 24-hour hour must agree with
// it: the import refuses any other value with the record prompt, and the comparison
// asks about it as well instead of finding it identical.
TEST_F(CompareTest, AShortYearOfPercentYAndAnAmPmAgainstTheHourAreRefused)
{
    open({"create table yp (id integer not null primary key, d date, tm time, ts timestamp)",
          "insert into yp values (1000, '2024-01-05', '13:30:00', '2024-01-05 13:30:00')"});
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    formatsThroughImportAndComparison("YP", {"D", "TM", "TS"}, {
        {"D", "%Y-%m-%d", "24-01-05", nullptr},
        {"D", "%Y-%m-%d", "99-12-31", nullptr},
        {"D", "%Y-%m-%d", "024-01-05", nullptr},
        {"D", "%Y-%m-%d", "2024-01-05", "2024-01-05"},
        {"D", "%Y-%m-%d", "0024-01-05", "0024-01-05"},  // the year as written
        {"D", "%Y-%m-%d", "12024-01-05", nullptr},
        {"D", "%Y-%m-%d", "+2024-01-05", nullptr},
        {"D", "%Y-%m-%d", "-2024-01-05", nullptr},
        {"D", "%d.%m.%Y", "05.01.24", nullptr},
        {"D", "%d.%m.%Y", "05.01.2024", "2024-01-05"},
        {"D", "%Y%m%d", "20240105", "2024-01-05"},
        {"D", "%d.%m.%y", "05.01.20", "2020-01-05"},
        {"D", "%d.%m.%y", "05.01.24", "1924-01-05"},
        {"TS", "%Y-%m-%d %H:%M:%S", "24-01-05 10:00:00", nullptr},
        {"TS", "%d.%m.%Y %H:%M", "05.01.21 10:00", nullptr},
        {"TS", "%d.%m.%y %H:%M", "05.01.21 10:00", "1921-01-05 10:00:00.0000"},
        {"TM", "%H:%M:%S %p", "01:30:00 " + pm, nullptr},
        {"TM", "%H:%M:%S %p", "11:59:59 " + pm, nullptr},
        {"TM", "%H:%M:%S %p", "12:00:00 " + am, nullptr},
        {"TM", "%H:%M:%S %p", "23:59:59 " + am, nullptr},
        {"TM", "%H:%M:%S %p", "13:30:00 " + pm, "13:30:00.0000"},
        {"TM", "%H:%M:%S %p", "12:00:00 " + pm, "12:00:00.0000"},
        {"TM", "%H:%M:%S %p", "01:30:00 " + am, "01:30:00.0000"},
        {"TM", "%H:%M:%S %p", "00:30:00 " + am, "00:30:00.0000"},
        {"TM", "%I:%M:%S %p", "01:30:00 " + pm, "13:30:00.0000"},
        {"TM", "%I:%M:%S %p", "12:00:00 " + am, "00:00:00.0000"},
        {"TM", "%T %p", "01:30:00 " + pm, nullptr},
        {"TM", "%T %p", "13:30:00 " + pm, "13:30:00.0000"},
        {"TM", "%r", "01:30:00 " + pm, "13:30:00.0000"},
        {"TM", "%r %p", "11:00:00 " + pm + " " + am, nullptr},
        {"TS", "%Y-%m-%d %H:%M:%S %p", "2024-01-05 01:30:00 " + pm, nullptr},
        {"TS", "%Y-%m-%d %H:%M:%S %p", "2024-01-05 12:00:00 " + am, nullptr},
        {"TS", "%Y-%m-%d %H:%M:%S %p", "2024-01-05 13:30:00 " + pm, "2024-01-05 13:30:00.0000"},
        {"TS", "%Y-%m-%d %I:%M:%S %p", "2024-01-05 11:59:59 " + pm, "2024-01-05 23:59:59.0000"},
    });

    // A row the table holds is not taken as equal to a value with a two-digit year or a
    // contradicting PM either: the comparison asks, and files no row for it.
    nodes[1]->dateFormat = "%Y-%m-%d";
    nodes[2]->timeFormat = "%H:%M:%S %p";
    ScriptedPrompt prompt({wxID_OK, wxID_OK});
    ScopedRecordPrompt use(prompt);
    const int before = store.getRowCount();
    EXPECT_FALSE(compare({"1000", "24-01-05", Text(), Text()}));
    EXPECT_FALSE(compare({"1000", Text(), "01:30:00 " + pm, Text()}));
    EXPECT_EQ(2u, prompt.asked.size());
    EXPECT_EQ(before, store.getRowCount());
}

TEST_F(CompareTest, KeysOfFoundRowsAreNeverReportedMissing)
{
    Options shortYear, comma;
    shortYear.dateFormat = "%d.%m.%y";
    comma.separator = ",";
    struct Case
    {
        const char* keyType;  // and what follows "not null primary key"
        const char* tableKey;
        wxString inputKey;
        Options options;
        const char* collation = "";
    } cases[] = {
        {"char(5)", "'AB'", "AB", Options()},  // the engine pads the table's key
        {"char(5)", "'AB'", "AB ", Options()},
        {"varchar(10)", "'AB'", "AB ", Options()},  // SQL ignores trailing blanks
        {"varchar(10)", "'ABC'", "abc", Options(), " collate unicode_ci"},
        {"date", "'1925-05-01'", "01.05.25", shortYear},
        {"integer", "7", "007", Options()},
        {"numeric(9,2)", "1.5", "1,5", comma},
    };
    // A record whose value is refused (skipped at the prompt) is in the file all the
    // same: its row is not missing from it either.
    for (bool refused : {false, true})
    {
        for (const Case& c : cases)
        {
            nodes.clear();
            store.clear();
            open({std::string("create table k (id ") + c.keyType + " not null primary key"
                      + c.collation + ", v integer)",
                  std::string("insert into k values (") + c.tableKey + ", 1)"});
            column("ID", true, c.options);
            column("V");
            prepare("K");
            ScriptedPrompt prompt({wxID_OK});
            ScopedRecordPrompt use(prompt);
            EXPECT_EQ(!refused, compare({c.inputKey, refused ? "abc" : "1"}));
            EXPECT_EQ(refused ? 1u : 0u, prompt.asked.size());
            scan();
            if (!refused)
            {
                const std::vector<std::string> found = rows();
                ASSERT_FALSE(found.empty());
                EXPECT_NE('N', found[0][0]) << c.keyType << ": the record found its row";
            }
            EXPECT_EQ(0, store.getStateCount(RecordState::NotInInputFile))
                << c.keyType << " " << c.tableKey << " found by \"" << c.inputKey.utf8_string()
                << "\"" << (refused ? ", refused" : "");
            EXPECT_EQ(0, store.getRecordsOfUnknownRows());
            proc.reset();
            db.reset();
        }
    }
}

TEST_F(CompareTest, NullKeysOfTableAndInputMatchEachOther)
{
    open({"create table t (id integer, v integer)", "insert into t values (null, 1)",
          "insert into t values (2, 2)"});
    column("ID", true);
    column("V");
    prepare("T");
    EXPECT_TRUE(compare({std::nullopt, "1"}));
    scan();
    EXPECT_EQ((std::vector<std::string>{"N -|1", "M 2|2"}), rows());
}

TEST_F(CompareTest, SeveralRowsForOneKeyAreReported)
{
    // A key that matches regardless of case finds both rows.
    open({"create table t (code varchar(5) collate unicode_ci, v integer)",
          "insert into t values ('abc', 1)", "insert into t values ('ABC', 2)",
          "insert into t values ('x', 3)"});
    column("CODE", true);
    column("V");
    prepare("T");
    ShownRecordPrompt shown;
    bool compared = false;
    wxTEST_DIALOG(compared = compare({"abc", "1"}), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_TRUE(compared) << "the record counts, filed against the first row";
    EXPECT_EQ("2 rows found with this key in database (instead of one).\n"
              "Please set up primary key columns correctly.",
              shown.message);
    EXPECT_EQ(2u, shown.rows.size()) << "all mapped values";
    scan();
    const std::vector<std::string> found = rows();
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("M x|3", found.back()) << "both rows the key matched count as present";

    // So they do when the record is refused: its value does not convert.
    store.clear();
    prepare("T");
    ScriptedPrompt prompt({wxID_OK});
    ScopedRecordPrompt use(prompt);
    EXPECT_FALSE(compare({"abc", "one"}));
    EXPECT_EQ(1u, prompt.asked.size()) << "no question about the key: the record was refused";
    scan();
    EXPECT_EQ(std::vector<std::string>{"M x|3"}, rows());
}

TEST_F(CompareTest, BlobColumnsRoundTrip)
{
    const std::string longText(3000, 'q');
    open({"create table doc (id integer not null primary key, memo blob sub_type text,"
          " bin blob sub_type binary)",
          "insert into doc values (1, 'same', x'4142')",
          "insert into doc values (2, '" + longText + "', x'4142')"});
    column("ID", true);
    column("MEMO");
    column("BIN");
    prepare("DOC");
    EXPECT_TRUE(compare({"1", "same", "AB"}));
    EXPECT_TRUE(compare({"2", "changed", "AB"}));
    scan();
    DatabaseConnection::getInstance().commitTransaction();
    // Shown after the run's transaction has ended: the input's binary value as the
    // text given, the table's as hex.
    EXPECT_EQ((std::vector<std::string>{"I 1|same|AB", "D> 2|changed|AB",
                                        "D< 2|" + longText + "|4142 "}),
              rows());
    bool ignored;
    EXPECT_TRUE(store.getRow(1).getCellFlags(1, ignored));
    EXPECT_FALSE(store.getRow(1).getCellFlags(2, ignored));

    // Written back by a later transaction: the table row's values, byte for byte.
    DatabaseConnection::getInstance().startTransaction();
    IBPP::Statement insert = db->prepare("insert into doc values (?, ?, ?)");
    insert->Set(1, int32_t(3));
    store.bindCellParameter(2, 1, insert, 2);
    store.bindCellParameter(2, 2, insert, 3);
    insert->Execute();
    EXPECT_EQ("3000,AB", db->text("select char_length(memo) || ',' || cast(bin as varchar(5)"
                                  " character set none) from doc where id = 3"));
}

TEST_F(CompareTest, TheScanReportsItsProgressAndCanBeCancelled)
{
    std::vector<std::string> ddl = {"create table big (id integer not null primary key)"};
    ddl.push_back("execute block as declare i integer = 1; begin while (i <= 120) do begin "
                  "insert into big values (:i); i = i + 1; end end");
    open(ddl);
    column("ID", true);
    prepare("BIG");
    EXPECT_TRUE(compare({"7"}));

    RecordingProgress progress;
    proc->findMissingRecords(progress);
    EXPECT_EQ((std::vector<std::string>{"Reading all records from BIG: 1",
                                        "Reading all records from BIG: 51",
                                        "Reading all records from BIG: 101"}),
              progress.messages);
    EXPECT_EQ(119, store.getStateCount(RecordState::NotInInputFile));

    RecordingProgress cancelling;
    cancelling.cancelAt = 2;
    try
    {
        proc->findMissingRecords(cancelling);
        ADD_FAILURE() << "the scan went on";
    }
    catch (const StopImportException& e)
    {
        EXPECT_EQ("Loading cancelled", e.getMessage());
    }
    EXPECT_EQ(2u, cancelling.messages.size());
}

TEST_F(CompareTest, AValueThatDoesNotConvertSkipsTheRecord)
{
    open({"create table ev (id integer not null primary key, d date)",
          "insert into ev values (1, '2024-01-01')", "insert into ev values (2, '2024-01-02')"});
    column("ID", true);
    column("D");
    prepare("EV");

    ShownRecordPrompt shown;
    bool compared = true;
    wxTEST_DIALOG(compared = compare({"1", "not a date"}), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_FALSE(compared);
    EXPECT_EQ("Cannot convert value to target datatype: DATE.", shown.message);
    ASSERT_EQ(1u, shown.rows.size()) << "only the failing column";
    EXPECT_EQ("D", shown.rows[0].first);

    // A key that does not convert.
    wxTEST_DIALOG(compared = compare({"two", "02.01.2024"}),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_FALSE(compared);
    EXPECT_EQ("Cannot convert value to target datatype: INTEGER (32bit).", shown.message);

    // A new record cannot be stored with a value that does not convert either.
    wxTEST_DIALOG(compared = compare({"3", "31.02.2024"}),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_FALSE(compared);
    EXPECT_EQ("Cannot convert value to target datatype: DATE.", shown.message);

    // Records not compared leave no row, but they are in the file: the row of 1 is not
    // missing from it. Which row "two" stands for is not known, and the store says so.
    scan();
    EXPECT_EQ((std::vector<std::string>{"M 2|2024-01-02"}), rows());
    EXPECT_EQ(1, store.getRecordsOfUnknownRows());
}

TEST_F(CompareTest, AFailureWhileReadingTheRowIsPromptedAndSkipsTheRecord)
{
    // The engine turns a text blob into the connection's character set as the row is
    // fetched, and these bytes are no Shift-JIS character: reading the row fails.
    open({"create table fl (id integer not null primary key,"
          " note blob sub_type text character set sjis_0208)",
          "insert into fl values (1, x'FFFF')"});
    column("ID", true);
    column("NOTE");
    prepare("FL");
    ShownRecordPrompt shown;
    bool compared = true;
    wxTEST_DIALOG(compared = compare({"1", "x"}), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_FALSE(compared);
    EXPECT_EQ(0u, shown.message.find("Record cannot be compared\n\n*** IBPP::SQLException"))
        << shown.message.utf8_string();
    EXPECT_NE(wxNOT_FOUND, shown.message.Find("Cannot transliterate character between character sets"));
    EXPECT_EQ(2u, shown.rows.size());
    EXPECT_TRUE(rows().empty());
    // Its key was read, its rows not: a row listed as missing may be one of them.
    EXPECT_EQ(1, store.getRecordsOfUnknownRows());
}

TEST_F(CompareTest, BooleanColumnsCompareAsTrueOrFalse)
{
    open({"create table fl (id integer not null primary key, flag boolean)",
          "insert into fl values (1, true)", "insert into fl values (2, false)",
          "insert into fl values (3, null)", "insert into fl values (4, true)"});
    column("ID", true);
    Options emptyNull;
    emptyNull.emptyAsNull = true;
    column("FLAG", false, emptyNull);
    prepare("FL");
    EXPECT_TRUE(compare({"1", "TRUE"}));
    EXPECT_TRUE(compare({"2", " true "}));  // blanks around the word are no part of it
    EXPECT_TRUE(compare({"3", ""}));        // empty is NULL where the options say so
    EXPECT_TRUE(compare({"5", "false"}));

    // Anything else is not convertible.
    ShownRecordPrompt shown;
    bool compared = true;
    wxTEST_DIALOG(compared = compare({"4", "1"}), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_FALSE(compared);
    EXPECT_EQ("Cannot convert value to target datatype: BOOLEAN.", shown.message);

    scan();
    // Refused, record 4 is in the file all the same: its row is not missing from it.
    EXPECT_EQ((std::vector<std::string>{"I 1|TRUE", "D> 2|TRUE", "D< 2|FALSE", "I 3|-", "N 5|FALSE"}),
              rows());
}

TEST_F(CompareTest, ALeadingBlankOfANumberIsNoPartOfIt)
{
    // As the import binds it: a key with leading white space finds its row.
    std::vector<std::string> ddl = peopleTable;
    ddl.push_back("insert into people values (12, 'a')");
    open(ddl);
    column("ID", true);
    column("NAME");
    prepare("PEOPLE");
    EXPECT_TRUE(compare({" \t12", "a"}));
    EXPECT_EQ((std::vector<std::string>{"I 12|a"}), rows());
}

TEST_F(CompareTest, StopInAPromptEndsTheRun)
{
    open(peopleTable);
    column("ID", true);
    column("NAME");
    prepare("PEOPLE");
    bool stopped = false;
    try
    {
        wxTEST_DIALOG(compare({"x", "a"}), wxExpectModal<RecordDialog>(wxID_CANCEL));
    }
    catch (const StopImportException& e)
    {
        stopped = e.getMessage().empty();
    }
    EXPECT_TRUE(stopped);
}

TEST_F(CompareTest, TheStatementNeedsAKey)
{
    open(peopleTable);
    column("ID");
    column("NAME");
    try
    {
        prepare("PEOPLE");
        ADD_FAILURE() << "prepared without a key";
    }
    catch (const StopImportException& e)
    {
        EXPECT_EQ("Need primary key column(s) to compare records in PEOPLE", e.getMessage());
    }
}

TEST_F(CompareTest, TheSelectNamesEveryColumnAndMatchesTheKeys)
{
    open({"create table t (a integer not null, b varchar(5), c integer not null,"
          " primary key (a, c))"});
    Options omitted;
    omitted.type = ntVirtualOmitted;
    column("A", true);
    column("B", false, omitted);
    column("C", true);
    setQuoteNames(false);
    prepare("T");
    EXPECT_EQ("SELECT A, B, C FROM T where A = ? and C = ?", proc->getSelectSql());
    setQuoteNames(true);
    store.clear();
    prepare("T");
    EXPECT_EQ("SELECT \"A\", \"B\", \"C\" FROM \"T\" where \"A\" = ? and \"C\" = ?", proc->getSelectSql());
}

TEST_F(CompareTest, CopiesOwnTheirKeyIndex)
{
    open(peopleTable);
    column("ID", true);
    column("NAME");
    prepare("PEOPLE", {false, false, false, true});
    EXPECT_TRUE(compare({"1", "a"}));
    auto copy = std::make_unique<CompareRecordProcessor>(*proc);
    proc.reset();  // the copy must not share what the original frees
    MapIndex::KeyPath key = {"1"};
    EXPECT_TRUE(copy->getKeyIndex().contains(key));
    RecordingProgress progress;
    copy->findMissingRecords(progress);
    EXPECT_EQ((std::vector<std::string>{"M 2|b", "M 3|c", "M 4|d"}), rows());
}

TEST_F(CompareTest, TheFactoryMakesOneStorePerRecordNode)
{
    ResultStoreMap stores;
    CompareRecordProcessor prototype(false, true, true, false);
    CompareProcessorFactory factory(prototype, &stores);
    NodeData a("a", false, false, "", "", "", "."), b("b", false, false, "", "", "", ".");

    std::unique_ptr<RecordProcessor> first(factory.create(&a));
    ASSERT_EQ(1u, stores.size());
    GridRowStore* storeOfA = stores[&a];
    ASSERT_NE(nullptr, storeOfA);
    std::unique_ptr<RecordProcessor> again(factory.create(&a));
    EXPECT_EQ(1u, stores.size());
    EXPECT_EQ(storeOfA, stores[&a]) << "an existing entry is reused";
    EXPECT_EQ(0, again->columnCount()) << "every processor starts from the empty prototype";

    std::unique_ptr<RecordProcessor> second(factory.create(&b));
    EXPECT_EQ(2u, stores.size());
    factory.release(&b);
    EXPECT_EQ(1u, stores.size());
    EXPECT_EQ(0u, stores.count(&b));
    factory.release(&b);
    EXPECT_EQ(1u, stores.size());
    for (auto& entry : stores)
        delete entry.second;
}

// A value is read whatever the table holds and whichever states are kept: where the
// table's value is NULL, or the record would be different and differences are not
// shown, a value that no import takes is still asked about.
TEST_F(CompareTest, AValueIsReadBeforeItMeetsTheTablesValue)
{
    open({"create table ev (id integer not null primary key, d date, vc varchar(5))",
          "insert into ev values (1, null, null)", "insert into ev values (2, '2024-01-02', 'x')"});
    column("ID", true);
    column("D");
    column("VC");
    prepare("EV", {true, false, true, false});
    ScriptedPrompt prompt(std::deque<int>(3, wxID_OK));
    ScopedRecordPrompt use(prompt);
    EXPECT_FALSE(compare({"1", "not a date", std::nullopt}));
    EXPECT_FALSE(compare({"2", "", "x"}));
    EXPECT_FALSE(compare({"1", std::nullopt, wxString("a") + wxUniChar(0xD800)}));
    ASSERT_EQ(3u, prompt.asked.size());
    EXPECT_EQ("Cannot convert value to target datatype: DATE.", prompt.asked[0].message);
    EXPECT_EQ("Cannot convert value to target datatype: DATE.", prompt.asked[1].message);
    EXPECT_EQ("Cannot convert value to target datatype: STRING.", prompt.asked[2].message);
    EXPECT_TRUE(rows().empty());
}

TEST_F(CompareTest, TheComparisonsDecisionsWithAScriptedPrompt)
{
    // No window: the installed prompt is asked, with the kind and the failing value, and
    // its answers decide (skip, then the end of its script: stop).
    open({"create table ev (id integer not null primary key, d date)",
          "insert into ev values (1, '2024-01-01')"});
    column("ID", true);
    column("D");
    prepare("EV");
    ScriptedPrompt prompt({wxID_OK});
    ScopedRecordPrompt use(prompt);
    EXPECT_FALSE(compare({"1", "not a date"}));
    EXPECT_THROW(compare({"two", "01.01.2024"}), StopImportException);
    ASSERT_EQ(2u, prompt.asked.size());
    EXPECT_EQ(RecordErrorKind::invalidValue, prompt.asked[0].kind);
    EXPECT_FALSE(prompt.asked[0].allowSetNull) << "a comparison offers no Set null";
    EXPECT_EQ((std::vector<std::pair<wxString, wxString>>{{"D", "not a date"}}),
              prompt.asked[0].values);
    EXPECT_EQ(RecordErrorKind::invalidKeyValue, prompt.asked[1].kind);
}

TEST_F(CompareTest, AValueHoldingAZeroCharacterIsNotConvertible)
{
    // Compared up to its zero character, A<0>B would be Identical to A; and a key K1<0>X
    // would find the row of K1.
    const wxString zero(wxUniChar(0));
    open({"create table z (k varchar(5) not null primary key, v varchar(5), b blob sub_type text,"
          " d date)",
          "insert into z values ('K1', 'A', 'A', '2024-01-01')",
          "insert into z values ('K2', 'A', 'A', '2024-01-01')"});
    column("K", true);
    column("V");
    column("B");
    column("D");
    prepare("Z");

    struct Case
    {
        std::vector<Text> record;
        const char* kind;
        const char* type;
    } cases[] = {
        {{"K1", "A" + zero + "B", "A", "01.01.2024"}, RecordErrorKind::invalidValue, "STRING"},
        {{"K1", "A", "A" + zero, "01.01.2024"}, RecordErrorKind::invalidValue, "BLOB"},
        {{"K1", "A", "A", "01.01.2024" + zero}, RecordErrorKind::invalidValue, "DATE"},
        {{"K2" + zero + "X", "A", "A", "01.01.2024"}, RecordErrorKind::invalidKeyValue, "STRING"},
        // A new record is not filed with such a value either (nor written back from there).
        {{"K3", "A" + zero + "B", "A", "01.01.2024"}, RecordErrorKind::invalidValue, "STRING"},
    };
    ScriptedPrompt prompt({wxID_OK, wxID_OK, wxID_OK, wxID_OK, wxID_OK});
    ScopedRecordPrompt use(prompt);
    for (const Case& c : cases)
        EXPECT_FALSE(compare(c.record));
    ASSERT_EQ(std::size(cases), prompt.asked.size());
    for (size_t i = 0; i < prompt.asked.size(); ++i)
    {
        EXPECT_EQ(cases[i].kind, prompt.asked[i].kind) << i;
        EXPECT_EQ(wxString("Cannot convert value to target datatype: ") + cases[i].type + ".",
                  prompt.asked[i].message) << i;
        EXPECT_FALSE(prompt.asked[i].allowSetNull);
    }
    // Nothing was compared, but K1 is in the file; the key naming K2 could not be read,
    // so whether K2 is missing from the file is not known, and the store says so.
    scan();
    EXPECT_EQ((std::vector<std::string>{"M K2|A|A|2024-01-01"}), rows());
    EXPECT_EQ(1, store.getRecordsOfUnknownRows());
}

TEST_F(CompareTest, WithAnotherDecimalSeparatorAPointMakesNoNumber)
{
    // With "," as the separator, 1.234 may mean 1234 as well as 1.234: it is no number for
    // the import (refused with the prompt, never stored as 1 or 1.2340) nor for the
    // comparison. 1,5 stays 1.5; a node whose separator is "." (or none) reads 1.5.
    open({"create table sep (id integer not null primary key, i integer, sm smallint, bi bigint,"
          " n18 numeric(18,4), d92 decimal(9,2), dp double precision, f float)"});
    Options comma, point, none;
    comma.separator = ",";
    none.separator = "";
    importThenCompare(
        "SEP", {"i", "sm", "bi", "n18", "d92", "dp", "f"},
        {
            {"i", "1.234", comma, "null", "refused (INTEGER (32bit))", "refused (INTEGER (32bit))"},
            {"i", "1.234", comma, nullptr, "refused (INTEGER (32bit))", "refused (INTEGER (32bit))"},
            {"sm", "1.5", comma, "null", "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"bi", "1.234", comma, "null", "refused (INTEGER (64bit))", "refused (INTEGER (64bit))"},
            {"n18", "1.234", comma, "null", "refused (NUMERIC(18,4))", "refused (NUMERIC(18,4))"},
            {"n18", "1.234", comma, "1.234", "refused (NUMERIC(18,4))", "refused (NUMERIC(18,4))"},
            {"d92", "1.234,5", comma, "null", "refused (DECIMAL(9,2))", "refused (DECIMAL(9,2))"},
            {"dp", "-1.5e3", comma, "null", "refused (DOUBLE)", "refused (DOUBLE)"},
            {"f", "0.5", comma, "null", "refused (FLOAT)", "refused (FLOAT)"},
            {"i", "1234", comma, "null", "stored [1234]", "Identical"},
            {"i", "12,7", comma, "null", "stored [12], warned", "Identical, warned"},
            {"sm", "-3,0", comma, "null", "stored [-3]", "Identical"},
            {"bi", "9007199254740993,0", comma, "null", "stored [9007199254740993]", "Identical"},
            {"n18", "1,5", comma, "null", "stored [1.5000]", "Identical"},
            {"d92", " 2,25", comma, nullptr, "stored [2.25]", "Identical"},
            {"dp", "-1,5e3", comma, "null", "stored [-1500.000000000000]", "Identical"},
            {"f", "0,5", comma, "null", "stored [0.50000000]", "Identical"},
            {"n18", "1.234", point, "null", "stored [1.2340]", "Identical"},
            {"n18", "1.234", none, "null", "stored [1.2340]", "Identical"},
            {"i", "7,5", point, "null", "refused (INTEGER (32bit))", "refused (INTEGER (32bit))"},
        });
}

TEST_F(CompareTest, ASmallintIsComparedWithinItsOwnRange)
{
    // What the import refuses for a SMALLINT, the comparison asks about as well, instead
    // of showing 32767 for 32767.5 (which an Update would then write) or 40000 (which
    // the client layer cannot bind to a SMALLINT when Update or Insert writes it).
    open({"create table sm (id integer not null primary key, s smallint, i integer)"});
    const Options plain;
    importThenCompare(
        "SM", {"s", "i"},
        {
            {"s", "32767.5", plain, "1", "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"s", "-32768.5", plain, "1", "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"s", "40000", plain, "1", "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"s", "-32769", plain, "1", "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"s", "1e5", plain, "1", "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"s", "32767.4", plain, "1", "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"s", "40000", plain, nullptr, "refused (INTEGER (16bit))", "refused (INTEGER (16bit))"},
            {"s", "32767", plain, "1", "stored [32767]", "Identical"},
            {"s", "-32768", plain, "1", "stored [-32768]", "Identical"},
            {"s", "32766.9", plain, "1", "stored [32766], warned", "Identical, warned"},
            {"s", "-3.2e4", plain, nullptr, "stored [-32000]", "Identical"},
            {"i", "40000", plain, "1", "stored [40000]", "Identical"},
        });
}

TEST_F(CompareTest, BlanksBeyondAVarcharsLengthCountOnNeitherSide)
{
    // The engine drops blanks beyond a VARCHAR's length when it stores a value, so the
    // row is identical right after its own import. Blanks within the length count, and
    // a value with anything else beyond the length stays too long: it is asked about, as
    // the import refuses it, and never filed to fail at Insert or Update.
    open({"create table vc (id integer not null primary key, v varchar(5),"
          " w varchar(5) character set win1252, c char(5), o varchar(5) character set octets)"});
    Options plain, trim;
    trim.trim = true;
    importThenCompare(
        "VC", {"v", "w", "c", "o"},
        {
            {"v", "abcde   ", plain, "'x'", "stored [abcde]", "Identical"},
            {"v", "abc     ", plain, "'x'", "stored [abc  ]", "Identical"},
            {"v", "abcde ", plain, nullptr, "stored [abcde]", "Identical"},
            {"v", wxString::FromUTF8("abcd\xc3\xa9  "), plain, "'x'",
             "stored [abcd\xc3\xa9]", "Identical"},
            {"w", "abcde   ", plain, "'x'", "stored [abcde]", "Identical"},
            {"v", "ab  ", plain, "'x'", "stored [ab  ]", "Identical"},
            {"v", " abc ", trim, "'x'", "stored [abc]", "Identical"},
            {"c", "abcde   ", plain, "'x'", "stored [abcde]", "Identical"},
            {"v", "abcdef", plain, "'abcde'", "refused (RECORD_FAIL)", "refused (VARCHAR(5))"},
            {"v", "abcde  f", plain, "'abcde'", "refused (RECORD_FAIL)", "refused (VARCHAR(5))"},
            {"v", "abcde\t", plain, "'abcde'", "refused (RECORD_FAIL)", "refused (VARCHAR(5))"},
            {"o", "abcde   ", plain, "'abcde'", "refused (RECORD_FAIL)", "refused (VARCHAR(5))"},
            {"v", "abcdef", plain, nullptr, "refused (RECORD_FAIL)", "refused (VARCHAR(5))"},
            {"c", "abcdef", plain, nullptr, "refused (RECORD_FAIL)", "refused (CHAR(5))"},
            {"c", "abcdef", plain, "'x'", "refused (RECORD_FAIL)", "refused (CHAR(5))"},
            {"w", wxString::FromUTF8("abcd\xc3\xa9" "f"), plain, nullptr, "refused (RECORD_FAIL)",
             "refused (VARCHAR(5))"},
            {"o", "abcde", plain, nullptr, "stored [abcde]", "Identical"},
        });

    // The length in characters, whatever the connection's character set.
    open({"create table vc1 (id integer not null primary key, v varchar(5),"
          " u varchar(5) character set utf8)"},
         "WIN1252");
    importThenCompare("VC1", {"v", "u"},
                      {
                          {"v", "abcde   ", plain, "'x'", "stored [abcde]", "Identical"},
                          {"u", "abc      ", plain, "'x'", "stored [abc  ]", "Identical"},
                          {"u", "abcdef", plain, "'abcde'", "refused (RECORD_FAIL)",
                           "refused (VARCHAR(5))"},
                      });

    // A NONE connection passes the bytes of UTF-8 uncounted: a single-byte column takes
    // as many of them as its length.
    open({"create table vc2 (id integer not null primary key, w varchar(5) character set win1252)"},
         "NONE");
    importThenCompare("VC2", {"w"},
                      {
                          {"w", "abcde", plain, nullptr, "stored [abcde]", "Identical"},
                          {"w", wxString::FromUTF8("abcd\xc3\xa9"), plain, nullptr,
                           "refused (RECORD_FAIL)", "refused (VARCHAR(5))"},
                      });
}

TEST_F(CompareTest, AScaledColumnWarnsOfTheDecimalsItDropsAndRefusesANumberThatWouldVanish)
{
    // Places beyond the scale are rounded half away from zero, as the engine stores
    // them, after the decimal-digits warning; trailing zeros are no digits lost. A
    // number other than zero that would be stored as zero is refused, as a DOUBLE
    // refuses one that underflows.
    open({"create table sc (id integer not null primary key, n numeric(18,2), d decimal(4,1))"});
    Options plain, comma;
    comma.separator = ",";
    importThenCompare(
        "SC", {"n", "d"},
        {
            {"n", "123.4567", plain, "0", "stored [123.46], warned", "Identical, warned"},
            {"n", "1.005", plain, nullptr, "stored [1.01], warned", "Identical, warned"},
            {"n", "-1.005", plain, nullptr, "stored [-1.01], warned", "Identical, warned"},
            {"n", "0.005", plain, nullptr, "stored [0.01], warned", "Identical, warned"},
            {"n", "1.2345e1", plain, nullptr, "stored [12.35], warned", "Identical, warned"},
            {"n", "12,345", comma, nullptr, "stored [12.35], warned", "Identical, warned"},
            {"d", "999.94", plain, nullptr, "stored [999.9], warned", "Identical, warned"},
            {"n", "0.0049", plain, "1", "refused (NUMERIC(18,2))", "refused (NUMERIC(18,2))"},
            {"n", "0.0049", plain, nullptr, "refused (NUMERIC(18,2))", "refused (NUMERIC(18,2))"},
            {"n", "1e-400", plain, nullptr, "refused (NUMERIC(18,2))", "refused (NUMERIC(18,2))"},
            {"n", "-0.001", plain, "1", "refused (NUMERIC(18,2))", "refused (NUMERIC(18,2))"},
            {"d", "0.04", plain, nullptr, "refused (DECIMAL(4,1))", "refused (DECIMAL(4,1))"},
            {"n", "1.50", plain, nullptr, "stored [1.50]", "Identical"},
            {"n", "1.5000", plain, nullptr, "stored [1.50]", "Identical"},
            {"n", "1.5e0", plain, "1", "stored [1.50]", "Identical"},
            {"n", "0.000", plain, nullptr, "stored [0.00]", "Identical"},
            {"n", "0e-400", plain, nullptr, "stored [0.00]", "Identical"},
            {"n", "92233720368547758.07", plain, nullptr, "stored [92233720368547758.07]",
             "Identical"},
        });
}

TEST_F(CompareTest, TheDecimalDigitsWarningNamesTheScaledColumnsTypeAndTheValueStored)
{
    open({"create table sc (id integer not null primary key, n numeric(18,2))"});
    column("ID", true);
    NodeData* n = column("N");
    ScriptedPrompt prompt;
    ScopedRecordPrompt use(prompt);
    ImportRecordProcessor importer(true, false, true);
    importer.addColumn(nodes[0].get());
    importer.addColumn(n);
    importer.prepare("SC");
    InputRecord record;
    record.setValue(nodes[0].get(), "1");
    record.setValue(n, "123.4567");
    EXPECT_TRUE(importer.process(record));
    prepare("SC");
    EXPECT_TRUE(proc->process(record));
    InputRecord another;
    another.setValue(nodes[0].get(), "2");
    another.setValue(n, "1.005");
    EXPECT_TRUE(proc->process(another)) << "New";

    const std::vector<std::string> expected = {
        "Converting value 123.4567 for column N to NUMERIC(18,2) is causing loss of information "
        "as only 123.46 will be stored in the database",
        "Converting value 123.4567 for column N to NUMERIC(18,2) is causing loss of information "
        "as only 123.46 will be stored in the database",
        "Converting value 1.005 for column N to NUMERIC(18,2) is causing loss of information "
        "as only 1.01 will be stored in the database"};
    ASSERT_EQ(expected.size(), prompt.warnings.size());
    for (size_t w = 0; w < expected.size(); ++w)
    {
        EXPECT_EQ(RecordWarningKind::decimalDigitsLost, prompt.warnings[w].kind);
        EXPECT_EQ("Decimal digits lost", prompt.warnings[w].heading);
        EXPECT_EQ(expected[w], prompt.warnings[w].message.utf8_string());
    }
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ((std::vector<std::string>{"I 1|123.46", "N 2|1.01"}), rows());
}

TEST_F(CompareTest, FloatsLargestValueIsTakenInTheFormItIsShown)
{
    // A text is in range when its nearest float is finite; the largest float is written
    // 3.4028235e+38, beyond the float itself.
    open({"create table fl (id integer not null primary key, f float)"});
    Options plain;
    importThenCompare(
        "FL", {"f"},
        {
            {"f", "3.4028235e+38", plain, nullptr, "stored [3.4028235e+38]", "Identical"},
            {"f", "-3.4028235e38", plain, nullptr, "stored [-3.4028235e+38]", "Identical"},
            {"f", "3.4028234e38", plain, nullptr, "stored [3.4028235e+38]", "Identical"},
            {"f", "3.4028235e+38", plain, "0", "stored [3.4028235e+38]", "Identical"},
            // Just below the point halfway to the next power of two, whose double is that
            // point itself, and the point
            {"f", "340282356779733661637539395458142568447", plain, nullptr,
             "stored [3.4028235e+38]", "Identical"},
            {"f", "340282356779733661637539395458142568448", plain, nullptr, "refused (FLOAT)",
             "refused (FLOAT)"},
            {"f", "3.4028236e38", plain, nullptr, "refused (FLOAT)", "refused (FLOAT)"},
            {"f", "-3.5e38", plain, "0", "refused (FLOAT)", "refused (FLOAT)"},
        });
}

TEST_F(CompareTest, AValueLongerThanTheConnectionPassesIsAskedAbout)
{
    // A WIN1252 column over a UTF8 connection is described as 8,191 characters at most,
    // whatever it was declared: a longer value is refused by the import, and asked about
    // by the comparison rather than shown New to fail at Insert.
    open({"create table lw (id integer not null primary key,"
          " w varchar(9000) character set win1252)"});
    column("ID", true);
    NodeData* w = column("W");
    ScriptedPrompt prompt({wxID_OK, wxID_OK, wxID_OK});
    ScopedRecordPrompt use(prompt);
    ImportRecordProcessor importer(true, false, true);
    importer.addColumn(nodes[0].get());
    importer.addColumn(w);
    importer.prepare("LW");
    auto record = [&](const char* id, const wxString& value) {
        InputRecord r;
        r.setValue(nodes[0].get(), id);
        r.setValue(w, value);
        return r;
    };
    InputRecord longest = record("1", wxString('x', 8191));
    InputRecord tooLong = record("2", wxString('x', 9000));
    EXPECT_TRUE(importer.process(longest));
    EXPECT_FALSE(importer.process(tooLong));
    ASSERT_EQ(1u, prompt.asked.size());
    EXPECT_TRUE(prompt.asked[0].message.Contains("string right truncation"))
        << prompt.asked[0].message;

    prepare("LW");
    EXPECT_TRUE(proc->process(longest));
    EXPECT_FALSE(proc->process(tooLong));
    InputRecord tooLongForARow = record("1", wxString('y', 8192));
    EXPECT_FALSE(proc->process(tooLongForARow));
    ASSERT_EQ(3u, prompt.asked.size());
    for (size_t q = 1; q < 3; ++q)
    {
        EXPECT_EQ(RecordErrorKind::invalidValue, prompt.asked[q].kind);
        EXPECT_EQ("Cannot convert value to target datatype: VARCHAR(8191).",
                  prompt.asked[q].message.utf8_string());
    }
    ASSERT_EQ(1, store.getRowCount());
    EXPECT_TRUE(store.getRow(0).isIdentical());
}
