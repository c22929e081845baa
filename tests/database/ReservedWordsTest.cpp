// The program's list of the words the engine reserves, held against the engine itself:
// each word of the list is refused bare as a column name, and keywords the engine does
// not reserve (and common headers) are taken.
#include "TempDatabase.h"
#include "TestHarness.h"

#include "database/ReservedWords.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Whether the engine takes the word bare as a column name.
bool takenBare(testing_support::TempDatabase& tdb, const std::string& word)
{
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    bool taken = true;
    try
    {
        st->Execute("create table T (\"X\" int, " + word + " int)");
    }
    catch (const IBPP::SQLException&)
    {
        taken = false;
    }
    tr->Rollback();
    return taken;
}
} // namespace

TEST(ReservedWords, TheListIsWhatTheEngineRefusesBare)
{
    const std::vector<std::string> words = reservedWordList();
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end())) << "the lookup halves its way";
    testing_support::TempDatabase tdb;
    for (const std::string& word : words)
    {
        EXPECT_FALSE(takenBare(tdb, word)) << word << " is taken bare: not reserved";
        EXPECT_TRUE(isReservedWord(wxString(word).Lower())) << word;
    }
    // Keywords of the engine that it does not reserve, and headers files often have.
    const char* const notReserved[] = {
        "ACTION", "ACTIVE", "AFTER", "ASC", "BLOCK", "CASCADE", "COALESCE", "COMMENT",
        "COMPUTED", "DATA", "DATEADD", "DESC", "DOMAIN", "ENGINE", "EXCEPTION", "FIRST",
        "GENERATOR", "IDENTITY", "KEY", "LAST", "LENGTH", "LEVEL", "LIST", "NAME", "NAMES",
        "NEXT", "OPTION", "PASSWORD", "RANK", "READ", "RESTART", "RETURNING", "ROLE",
        "ROW_NUMBER", "SEQUENCE", "SIZE", "SKIP", "SOURCE", "STATUS", "SUBSTRING", "TYPE",
        "WEEK", "WORK", "ID", "AMOUNT", "PRICE", "QTY", "TEXT", "DATETIME", "ORDERS",
        "DATES", "USERS", "VALUES_", "COUNTS",
    };
    for (const char* word : notReserved)
    {
        EXPECT_TRUE(takenBare(tdb, word)) << word << " is refused bare: reserved";
        EXPECT_FALSE(isReservedWord(word)) << word;
    }
}
