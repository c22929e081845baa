// Row stores filled by real comparisons: a fresh embedded database that is the
// program's working connection, and the compare processor run over records given as
// texts, the way a compare run fills the comparer window's stores. The run's
// transaction is committed before the stores are shown, as a run does.
#pragma once

#include "TempDatabase.h"
#include "TestHarness.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comparer/WriteBackPrompt.h"
#include "database/GridRowStore.h"
#include "model/NodeData.h"

using Text = std::optional<wxString>;  // nullopt: the record has no value for the column

struct ColumnSpec
{
    wxString name;
    bool key = false;
    NodeType type = ntInputValue;
    bool compared = true;
};

class ComparerDatabase
{
public:
    explicit ComparerDatabase(const std::vector<std::string>& ddl);
    ~ComparerDatabase();

    // Column 1 of every row of a query, read through a connection of its own (so only
    // committed rows are seen); "<null>" for NULL. Cast to text in the SQL.
    std::vector<std::string> query(const std::string& sql);
    // Transactions that other connections (the program's) hold open.
    int openTransactionsElsewhere();

    testing_support::TempDatabase tdb;
};

// The nodes of one compared table node and the comparison that fills a store.
class ComparedTable
{
public:
    ComparedTable(const wxString& table, const std::vector<ColumnSpec>& columns);

    // Compares the records (a text or none per column) and, when scan is set, lists
    // the table rows that no record has, into store; then commits.
    void compare(GridRowStore& store, const std::vector<std::vector<Text>>& records,
                 bool scan = true, bool identical = true);

    NodeData* tableNode() { return &table; }
    NodeData* column(size_t i) { return nodes[i].get(); }

private:
    NodeData table;
    std::vector<std::unique_ptr<NodeData>> nodes;
};

// Answers the write-back's questions from a script and records them.
class ScriptedPrompt : public WriteBackPrompt
{
public:
    struct Answer
    {
        RowAnswer answer;
        bool autoSkip = false;
    };
    std::vector<Answer> answers;  // taken in order; a question beyond them fails the test
    std::vector<wxString> headings;
    std::vector<wxString> messages;
    std::vector<std::string> failures;  // what showCommandFailed reported
    std::function<void()> onFailure;    // runs when a failure is shown
    std::vector<bool> deleteAnswers;    // to confirmDelete, in turn; one beyond them fails
    std::vector<wxString> deleteQuestions;  // heading, a blank line, message

    RowAnswer askRowFailed(const wxString& heading, const wxString& message, bool& autoSkip) override;
    void showCommandFailed(const std::exception& e) override;
    bool confirmDelete(const wxString& heading, const wxString& message) override;
};
