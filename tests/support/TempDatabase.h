// A fresh Firebird database for one test, created through the embedded engine in a new
// folder of the test's scratch space and dropped again at the end.
//
//   TempDatabase tdb;                                   // UTF8, user SYSDBA, connected
//   tdb.run({"create table t (id integer primary key, s varchar(10))"});
//   IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
//   ...
//   TempDatabase latin("ISO8859_1");                    // another character set
//
// The database's default character set is the connection character set given here.
// Failures raise IBPP exceptions (the test then fails with the engine's text).
#pragma once

#include "ibpp.h"

#include <string>
#include <vector>

namespace testing_support
{

class TempDatabase
{
public:
    explicit TempDatabase(const std::string& charset = "UTF8");
    ~TempDatabase();   // disconnects, drops the database and removes its folder
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    const std::string& path() const { return path_; }
    const std::string& charset() const { return charset_; }
    const std::string& user() const { return user_; }
    // The connected database (user SYSDBA, no password, embedded engine).
    IBPP::Database& db() { return db_; }

    // Runs each statement in a transaction of its own and commits it.
    void run(const std::vector<std::string>& statements);
    // Runs a query and gives column 1 of its first row as text ("" when there is no
    // row, "<null>" for NULL); numbers and dates are cast by the caller in SQL.
    std::string queryText(const std::string& sql);

private:
    std::string dir_;
    std::string path_;
    std::string charset_;
    std::string user_ = "SYSDBA";
    IBPP::Database db_;
};

// Runs each statement in a transaction of its own and commits it.
void runStatements(IBPP::Database& db, const std::vector<std::string>& statements);
// Every row of a query, its columns (cast to text in SQL) joined by "|", NULL as
// "<null>".
std::vector<std::string> queryRows(IBPP::Database& db, const std::string& sql);

} // namespace testing_support
