/*
 * Builds the fixtures that fill row stores through real comparisons. ComparerDatabase creates a
 * temporary database from DDL, makes it the program's singleton connection, clears the stored
 * record-error answers and resets the connection on destruction. ComparedTable holds a table node
 * and one column node per ColumnSpec, and runs CompareRecordProcessor over text records inside a
 * read transaction that it commits. ScriptedPrompt answers the write-back's questions from
 * scripted lists, in order, and records each question it is asked.
 */
#include "ComparedTables.h"

#include <stdexcept>

#include "database/DatabaseConnection.h"
#include "engine/CompareRecordProcessor.h"
#include "engine/InputRecord.h"
#include "engine/Progress.h"
#include "engine/RecordDialog.h"

namespace
{
// A progress sink that shows nothing and answers true to every step.
class QuietProgress : public Progress
{
public:
    bool step(int32_t, const wxString&) override { return true; }
};
} // namespace

// The DDL runs first, on tdb's own attachment. The singleton is reset before it connects, so no
// attachment from an earlier fixture stays. If the connection fails, the constructor throws, and
// no test runs against the old connection.
ComparerDatabase::ComparerDatabase(const std::vector<std::string>& ddl)
{
    tdb.run(ddl);
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.reset();
    if (!conn.connectDatabase("", tdb.path(), "SYSDBA", "", "UTF8"))
        throw std::runtime_error("cannot connect to the test database");
    conn.activateConnection();
    resetRecordErrorAnswers();
}

ComparerDatabase::~ComparerDatabase()
{
    DatabaseConnection::getInstance().reset();
}

// Uses its own transaction on tdb's attachment, separate from the program's connection. IBPP's Get
// returns true when the column is NULL, and that value becomes "<null>".
std::vector<std::string> ComparerDatabase::query(const std::string& sql)
{
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    st->Execute(sql);
    std::vector<std::string> rows;
    while (st->Fetch())
    {
        std::string value;
        if (st->Get(1, value))
            value = "<null>";
        rows.push_back(value);
    }
    tr->Commit();
    return rows;
}

// query returns text, hence the cast. A count always yields one row, so front() has a value.
// current_connection leaves out the attachment that query itself uses.
int ComparerDatabase::openTransactionsElsewhere()
{
    // The engine's own attachments (garbage collector, cache writer) are left out.
    return std::stoi(query("select cast(count(*) as varchar(9)) from mon$transactions t"
                           " join mon$attachments a on a.mon$attachment_id = t.mon$attachment_id"
                           " where a.mon$system_flag = 0 and t.mon$attachment_id <> current_connection")
                         .front());
}

// Column nodes are held by unique_ptr, so the NodeData pointers handed out by column() and to the
// processor stay valid as the vector grows.
ComparedTable::ComparedTable(const wxString& tableName, const std::vector<ColumnSpec>& columns)
    : table(tableName, false, false, "", "", "", ".")
{
    table.setDbName(tableName, false);
    for (const ColumnSpec& spec : columns)
    {
        nodes.push_back(std::make_unique<NodeData>("in_" + spec.name, false, false, "%Y-%m-%d",
                                                   "%H:%M:%S", "%Y-%m-%d %H:%M:%S", "."));
        NodeData* node = nodes.back().get();
        node->type = spec.type;
        node->includeWhenComparing = spec.compared;
        node->setDbName(spec.name, spec.key);
    }
}

// Columns are added in nodes order, so texts[i] belongs to nodes[i], and a nullopt text sets no
// value. For example, {{"1", "x"}, {"2", "z"}} gives two records, ID=1 V=x and ID=2 V=z. The scan
// for missing rows runs only after every record has been processed.
void ComparedTable::compare(GridRowStore& store, const std::vector<std::vector<Text>>& records,
                            bool scan, bool identical)
{
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.startTransaction(IBPP::amRead);  // as a comparison run does
    CompareRecordProcessor processor(identical, true, true, scan);
    processor.setResultStore(&store);
    for (auto& node : nodes)
        processor.addColumn(node.get());
    processor.prepare(table.getDbName());
    for (const std::vector<Text>& texts : records)
    {
        InputRecord record;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i])
                record.setValue(nodes[i].get(), *texts[i]);
        processor.process(record);
    }
    if (scan)
    {
        QuietProgress progress;
        processor.findMissingRecords(progress);
    }
    conn.commitTransaction();
}

// The question is recorded before the check, so an unexpected question still shows in headings.
// The nth question takes answers[n-1], and one beyond the list fails the test and answers
// rollback.
WriteBackPrompt::RowAnswer ScriptedPrompt::askRowFailed(const wxString& heading,
                                                        const wxString& message, bool& autoSkip)
{
    headings.push_back(heading);
    messages.push_back(message);
    if (headings.size() > answers.size())
    {
        ADD_FAILURE() << "unexpected row prompt: " << heading.utf8_string();
        return RowAnswer::rollback;
    }
    const Answer& a = answers[headings.size() - 1];
    autoSkip = a.autoSkip;
    return a.answer;
}

// The message is recorded first, so onFailure already sees it in failures.
void ScriptedPrompt::showCommandFailed(const std::exception& e)
{
    failures.push_back(e.what());
    if (onFailure)
        onFailure();
}

// The nth question takes deleteAnswers[n-1]. An unexpected one fails the test and answers false.
bool ScriptedPrompt::confirmDelete(const wxString& heading, const wxString& message)
{
    deleteQuestions.push_back(heading + "\n\n" + message);
    if (deleteQuestions.size() > deleteAnswers.size())
    {
        ADD_FAILURE() << "unexpected question: " << heading.utf8_string();
        return false;
    }
    return deleteAnswers[deleteQuestions.size() - 1];
}
