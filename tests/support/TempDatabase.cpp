// A fresh Firebird database for one test; see TempDatabase.h.
#include "TempDatabase.h"

#include "TestHarness.h"

#include <filesystem>

namespace testing_support
{

TempDatabase::TempDatabase(const std::string& charset) : charset_(charset)
{
    // The database file gets a folder of its own, so the destructor can remove the folder and
    // whatever the engine left beside the file.
    dir_ = makeTempDir("db");
    path_ = dir_ + "/test.fdb";
    // user_ already holds "SYSDBA" here, because default member initializers run before the
    // constructor body.
    db_ = IBPP::DatabaseFactory("", path_, user_, "", "", charset_, "");
    db_->Create(3);
}

TempDatabase::~TempDatabase()
{
    // A destructor must not throw, so a failed drop becomes a test failure and cleanup goes on.
    try
    {
        if (db_ && db_->Connected())
            db_->Drop();
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << "cannot drop the test database: " << e.what();
    }
    // The handle is let go before the folder is removed; the removal's error code is not checked,
    // so a leftover folder does not fail the test.
    db_.clear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempDatabase::run(const std::vector<std::string>& statements)
{
    runStatements(db_, statements);
}

void runStatements(IBPP::Database& db, const std::vector<std::string>& statements)
{
    for (const std::string& sql : statements)
    {
        IBPP::Transaction tr = IBPP::TransactionFactory(db);
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(db, tr);
        st->Execute(sql);
        tr->Commit();
    }
}

std::vector<std::string> queryRows(IBPP::Database& db, const std::string& sql)
{
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Execute(sql);
    std::vector<std::string> result;
    while (st->Fetch())
    {
        std::string row;
        for (int c = 1; c <= st->Columns(); ++c)
        {
            std::string value;
            // Get returns true when the column is NULL, and the empty value is then replaced by
            // "<null>".
            if (st->Get(c, value))
                value = "<null>";
            // Columns are joined in order, so a row with 1 and NULL gives "1|<null>".
            row += (c > 1 ? "|" : "") + value;
        }
        result.push_back(row);
    }
    tr->Commit();
    return result;
}

std::string TempDatabase::queryText(const std::string& sql)
{
    IBPP::Transaction tr = IBPP::TransactionFactory(db_);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db_, tr);
    st->Execute(sql);
    std::string value;
    // With no row, Fetch is false and value stays empty; a NULL first column gives "<null>".
    if (st->Fetch() && st->Get(1, value))
        value = "<null>";
    tr->Commit();
    return value;
}

} // namespace testing_support
