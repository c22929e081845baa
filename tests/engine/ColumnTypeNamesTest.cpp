// The record prompt of a value that a column cannot take names the column's type: a
// NUMERIC or DECIMAL column by its declaration, the other types by the conversion's
// names; for the import and the comparison alike.
#include "EngineDatabase.h"
#include "ScriptedPrompt.h"

#include <memory>
#include <string>
#include <vector>

#include "database/GridRowStore.h"
#include "database/TextConversion.h"
#include "engine/CompareRecordProcessor.h"
#include "engine/ImportRecordProcessor.h"
#include "engine/InputRecord.h"
#include "model/NodeData.h"

namespace
{
struct Case
{
    const char* column;
    const char* name;  // in the prompt
};

class ColumnTypeNamesTest : public ::testing::Test
{
protected:
    void TearDown() override { setQuoteNames(true); }

    NodeData* column(const wxString& name, bool key = false)
    {
        nodes.push_back(std::make_unique<NodeData>("in_" + name, false, false, "%Y-%m-%d",
                                                   "%H:%M:%S", "%Y-%m-%d %H:%M:%S", "."));
        nodes.back()->setDbName(name, key);
        return nodes.back().get();
    }

    // The prompts of the import and then of the comparison for a record with key "1"
    // and text in the column at position c (the key's position is 0).
    std::vector<std::string> prompts(const wxString& table, size_t c, const wxString& key,
                                     const wxString& text)
    {
        ScriptedPrompt prompt({wxID_OK, wxID_OK});
        ScopedRecordPrompt use(prompt);
        auto record = [&] {
            InputRecord r;
            r.setValue(nodes[0].get(), key);
            if (c > 0)
                r.setValue(nodes[c].get(), text);
            return r;
        };
        ImportRecordProcessor importer(true, false, true);
        for (auto& node : nodes)
            importer.addColumn(node.get());
        importer.prepare(table);
        InputRecord imported = record();
        EXPECT_FALSE(importer.process(imported));

        GridRowStore store;
        CompareRecordProcessor comparer(true, true, true, false);
        comparer.setResultStore(&store);
        for (auto& node : nodes)
            comparer.addColumn(node.get());
        comparer.prepare(table);
        InputRecord compared = record();
        EXPECT_FALSE(comparer.process(compared));

        std::vector<std::string> messages;
        for (const auto& question : prompt.asked)
            messages.push_back(question.message.utf8_string());
        return messages;
    }

    std::vector<std::unique_ptr<NodeData>> nodes;
};

std::vector<std::string> twice(const std::string& name)
{
    const std::string message = "Cannot convert value to target datatype: " + name + ".";
    return {message, message};
}
} // namespace

TEST_F(ColumnTypeNamesTest, EachColumnIsNamedByItsType)
{
    EngineDatabase db({"create table tn (id integer not null primary key, n182 numeric(18,2),"
                       " d93 decimal(9,3), n41 numeric(4,1), n150 numeric(15,0),"
                       " n90 numeric(9,0), d40 decimal(4,0), i integer,"
                       " sm smallint, bi bigint, dp double precision, f float, dt date, tm time,"
                       " ts timestamp, bo boolean)"});
    const Case cases[] = {
        {"N182", "NUMERIC(18,2)"},  {"D93", "DECIMAL(9,3)"},   {"N41", "NUMERIC(4,1)"},
        {"N150", "NUMERIC(15,0)"},  {"N90", "NUMERIC(9,0)"},   {"D40", "DECIMAL(4,0)"},
        {"I", "INTEGER (32bit)"},   {"SM", "INTEGER (16bit)"}, {"BI", "INTEGER (64bit)"},
        {"DP", "DOUBLE"},           {"F", "FLOAT"},            {"DT", "DATE"},
        {"TM", "TIME"},             {"TS", "TIMESTAMP"},       {"BO", "BOOLEAN"},
    };
    column("ID", true);
    for (const Case& c : cases)
        column(c.column);
    for (size_t k = 0; k < std::size(cases); ++k)
    {
        SCOPED_TRACE(cases[k].column);
        EXPECT_EQ(twice(cases[k].name), prompts("TN", k + 1, "1", "abc"));
    }
}

TEST_F(ColumnTypeNamesTest, KeysAndNamesWrittenEitherWay)
{
    // A key column, and names the engine keeps as they are written.
    EngineDatabase db({"create table \"Mixed\" (\"Key\" numeric(18,4) not null primary key,"
                       " \"Amount\" decimal(9,2))",
                       "create table lower_t (k integer not null primary key, amount numeric(5,2))"});
    column("Key", true);
    column("Amount");
    EXPECT_EQ(twice("NUMERIC(18,4)"), prompts("Mixed", 0, "x", ""));
    EXPECT_EQ(twice("DECIMAL(9,2)"), prompts("Mixed", 1, "1", "abc"));
    EXPECT_EQ(twice("DECIMAL(9,2)"), prompts("Mixed", 1, "1", "1e400"));

    // Without quotes the engine folds the names to upper case.
    nodes.clear();
    setQuoteNames(false);
    column("k", true);
    column("amount");
    EXPECT_EQ(twice("NUMERIC(5,2)"), prompts("lower_t", 1, "1", "abc"));
}
