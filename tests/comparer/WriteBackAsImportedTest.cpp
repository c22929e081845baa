// A value is read by the comparison exactly as the import reads it: what the import asks
// about, the comparison asks about, and its Update and Insert write nothing of it; what
// the import stores only after a warning, the comparison warns about before anything of
// it can be written.
#include "ComparedTables.h"

#include <wx/frame.h>

#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "database/DatabaseConnection.h"
#include "engine/ImportRecordProcessor.h"
#include "engine/InputRecord.h"
#include "engine/RememberingPrompt.h"

namespace
{
const char* const valueColumns[] = {"I", "BI", "SM", "DP", "FL", "D", "TM", "TS", "BO", "VC"};

// The program's record prompt over windows that record what they were shown: a question
// is answered "skip the record" (never remembered), a warning with "Do not show this
// warning again" ticked when silence is set.
struct RecordedPrompts
{
    std::vector<std::string> questions;
    std::vector<std::string> warnings;
    bool silence = false;
    RememberingPrompt prompt{
        [this](const InputRecord&, const wxString& message, bool, bool) {
            questions.push_back(message.utf8_string());
            return RememberingPrompt::Answer{wxID_OK, true};
        },
        [this](const wxString&, const wxString& message) {
            warnings.push_back(message.utf8_string());
            return silence;
        }};

    // "asks (INTEGER (32bit)) x2", "warns x1", both, or "stores".
    std::string outcome() const
    {
        std::string out;
        if (!questions.empty())
        {
            const std::string prefix = "Cannot convert value to target datatype: ";
            std::string why = questions.front();
            if (why.rfind(prefix, 0) == 0)
                why = why.substr(prefix.size(), why.size() - prefix.size() - 1);
            out = "asks (" + why + ") x" + std::to_string(questions.size());
        }
        if (!warnings.empty())
            out += (out.empty() ? "" : ", ") + std::string("warns x") + std::to_string(warnings.size());
        return out.empty() ? "stores" : out;
    }
};

class WriteBackAsImportedTest : public ::testing::Test
{
protected:
    WriteBackAsImportedTest()
        : db({"create table vals (id integer not null primary key, i integer, bi bigint,"
              " sm smallint, dp double precision, fl float, d date, tm time, ts timestamp,"
              " bo boolean, vc varchar(10))"}),
          vals("VALS", {{"ID", true}, {"I"}, {"BI"}, {"SM"}, {"DP"}, {"FL"}, {"D"}, {"TM"},
                        {"TS"}, {"BO"}, {"VC"}})
    {
    }
    ~WriteBackAsImportedTest() override { delete frame; }

    // Row 1 holds the value held (an SQL literal) in column; there is no row 2.
    void startTable(const std::string& column, const std::string& held)
    {
        db.tdb.run({"delete from vals",
                    "insert into vals (id, " + column + ") values (1, " + held + ")"});
    }
    // "id|value" of every row, "<null>" for NULL.
    std::vector<std::string> tableRows(const std::string& column)
    {
        return db.query("select id || '|' || coalesce(cast(" + column
                        + " as varchar(30)), '<null>') from vals order by id");
    }
    // Records 1 (its row is there: an update) and 2 (a new row), each with value in
    // column `value` of the nodes and no value for the other columns.
    std::vector<std::vector<Text>> records(size_t value, const wxString& text)
    {
        std::vector<std::vector<Text>> out;
        for (const char* id : {"1", "2"})
        {
            std::vector<Text> record(std::size(valueColumns) + 1);
            record[0] = wxString(id);
            record[value] = text;
            out.push_back(record);
        }
        return out;
    }

    void importRecords(const std::vector<std::vector<Text>>& texts)
    {
        DatabaseConnection& conn = DatabaseConnection::getInstance();
        conn.startTransaction();
        ImportRecordProcessor importer(true, true, true);
        for (size_t c = 0; c <= std::size(valueColumns); ++c)
            importer.addColumn(vals.column(c));
        importer.prepare("VALS");
        for (const std::vector<Text>& values : texts)
        {
            InputRecord record;
            for (size_t c = 0; c < values.size(); ++c)
                if (values[c])
                    record.setValue(vals.column(c), *values[c]);
            importer.process(record);
        }
        conn.commitTransaction();
    }

    // Every Different pair updated, then every New row inserted, as chosen in the grid.
    void updateAndInsertAll()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "comparer test");
        ComparePanel* panel = new ComparePanel(frame, &store, "VALS");
        panel->setWriteBackPrompt(&writeBack);
        DataGrid* grid = panel->getGrid();
        if (grid->GetNumberRows() > 0)
        {
            grid->SelectAll();
            panel->updateChosenCells();
        }
        if (grid->GetNumberRows() > 0)
        {
            grid->SelectAll();
            panel->insertChosenRows();
        }
        delete frame;
        frame = nullptr;
        store.clear();
    }

    ComparerDatabase db;
    ComparedTable vals;
    GridRowStore store;
    ScriptedPrompt writeBack;  // no write-back may fail
    wxFrame* frame = nullptr;
};
} // namespace

// Each value goes through the import of two records (one updates row 1, one inserts row
// 2), and then, from the same table, through the comparison of the same records and the
// comparer's Update and Insert of everything it offers. The comparison asks and warns as
// the import does, and leaves the table as the import leaves it.
TEST_F(WriteBackAsImportedTest, TheComparerWritesOnlyWhatTheImportStores)
{
    struct Case
    {
        const char* column;
        bool emptyAsNull;
        bool trim;
        wxString value;
        const char* held;                // row 1's value before, an SQL literal
        const char* import;              // what the import does with both records
        std::vector<std::string> after;  // the table after either, "id|value"
    } cases[] = {
        // An empty or blank value is NULL only where the options make it so; anywhere
        // else a number, date, time or boolean has no empty value.
        {"I", false, false, "", "41", "asks (INTEGER (32bit)) x2", {"1|41"}},
        {"I", false, true, "", "41", "asks (INTEGER (32bit)) x2", {"1|41"}},
        {"I", false, true, "   ", "41", "asks (INTEGER (32bit)) x2", {"1|41"}},
        {"I", true, false, "   ", "41", "asks (INTEGER (32bit)) x2", {"1|41"}},
        {"I", true, true, "   ", "41", "stores", {"1|<null>", "2|<null>"}},
        {"I", true, false, "", "41", "stores", {"1|<null>", "2|<null>"}},
        {"BI", false, false, "", "41", "asks (INTEGER (64bit)) x2", {"1|41"}},
        {"SM", false, false, "", "41", "asks (INTEGER (16bit)) x2", {"1|41"}},
        {"DP", false, false, "", "2.5", "asks (DOUBLE) x2", {"1|2.500000000000000"}},
        {"FL", false, false, " ", "2.5", "asks (FLOAT) x2", {"1|2.5000000"}},
        {"D", false, false, "", "'2024-01-04'", "asks (DATE) x2", {"1|2024-01-04"}},
        {"D", true, false, " ", "'2024-01-04'", "asks (DATE) x2", {"1|2024-01-04"}},
        {"TM", false, false, "", "'10:00:00'", "asks (TIME) x2", {"1|10:00:00.0000"}},
        {"TS", false, false, "", "'2024-01-04 10:00:00'", "asks (TIMESTAMP) x2",
         {"1|2024-01-04 10:00:00.0000"}},
        {"BO", false, false, "", "true", "asks (BOOLEAN) x2", {"1|TRUE"}},
        // Text has an empty value.
        {"VC", false, false, "", "'x'", "stores", {"1|", "2|"}},
        {"VC", true, false, "", "'x'", "stores", {"1|<null>", "2|<null>"}},
        // Blanks are cut only where the options trim: after a number, before a date, they
        // are no part of it.
        {"I", false, false, "42 ", "41", "asks (INTEGER (32bit)) x2", {"1|41"}},
        {"I", false, true, "42 ", "41", "stores", {"1|42", "2|42"}},
        {"I", false, false, " 42", "41", "stores", {"1|42", "2|42"}},
        {"D", false, false, " 2024-01-05", "'2024-01-04'", "asks (DATE) x2", {"1|2024-01-04"}},
        {"D", false, true, " 2024-01-05", "'2024-01-04'", "stores", {"1|2024-01-05", "2|2024-01-05"}},
        // Decimals an integer column drops are stored after the warning only.
        {"I", false, false, "12.7", "41", "warns x2", {"1|12", "2|12"}},
        {"BI", false, false, "-12.7", "41", "warns x2", {"1|-12", "2|-12"}},
        {"SM", false, true, " 3.5 ", "41", "warns x2", {"1|3", "2|3"}},
    };
    for (const Case& c : cases)
    {
        const std::string what = std::string(c.column) + " \"" + c.value.utf8_string() + "\""
                                 + (c.emptyAsNull ? ", empty as NULL" : "")
                                 + (c.trim ? ", trim" : "");
        SCOPED_TRACE(what);
        size_t value = 0;
        for (size_t n = 1; n <= std::size(valueColumns); ++n)
        {
            NodeData* node = vals.column(n);
            const bool given = node->dbName == c.column;
            node->treatEmptyAsNull = given && c.emptyAsNull;
            node->trim = given && c.trim;
            if (given)
                value = n;
        }
        ASSERT_NE(0u, value);

        startTable(c.column, c.held);
        RecordedPrompts imported;
        {
            ScopedRecordPrompt use(imported.prompt);
            importRecords(records(value, c.value));
        }
        EXPECT_EQ(c.import, imported.outcome());
        EXPECT_EQ(c.after, tableRows(c.column)) << "after the import";

        startTable(c.column, c.held);
        RecordedPrompts compared;
        {
            ScopedRecordPrompt use(compared.prompt);
            vals.compare(store, records(value, c.value), false);
        }
        EXPECT_EQ(imported.questions, compared.questions) << "the comparison asks as the import";
        EXPECT_EQ(imported.warnings, compared.warnings) << "the comparison warns as the import";
        updateAndInsertAll();
        EXPECT_EQ(c.after, tableRows(c.column)) << "after the comparer's Update and Insert";
        EXPECT_TRUE(writeBack.headings.empty());
        EXPECT_EQ(0, db.openTransactionsElsewhere());
    }
}

// "Do not show this warning again" in the warning of a comparison silences it for every
// value that follows, as in an import; the values are still read, and written back.
TEST_F(WriteBackAsImportedTest, ASilencedDecimalsWarningIsGivenOnce)
{
    startTable("I", "41");
    RecordedPrompts compared;
    compared.silence = true;
    {
        ScopedRecordPrompt use(compared.prompt);
        vals.compare(store, records(1, "12.7"), false);
    }
    ASSERT_EQ(1u, compared.warnings.size());
    EXPECT_EQ("Converting value 12.7 for column I to integer is causing loss of information as "
              "only 12 will be stored in the database",
              compared.warnings[0]);
    updateAndInsertAll();
    EXPECT_EQ((std::vector<std::string>{"1|12", "2|12"}), tableRows("I"));
}
