// A fresh embedded database made the program's working connection, as an applied
// project leaves it: connected, no transaction started. Dropped at the end.
#pragma once

#include "ProgramConnection.h"
#include "TempDatabase.h"
#include "TestHarness.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "database/DatabaseConnection.h"

class AppDatabase
{
public:
    explicit AppDatabase(const std::vector<std::string>& ddl, const std::string& charset = "UTF8")
        : tdb(charset)
    {
        tdb.run(ddl);
        if (!testing_support::connectProgramTo(tdb))
            throw std::runtime_error("cannot connect to the test database");
    }
    ~AppDatabase() { DatabaseConnection::getInstance().reset(); }

    // Column 1 of the first row as text, read in a transaction of the test's own
    // connection ("" without a row, "<null>" for NULL).
    std::string text(const std::string& sql) { return tdb.queryText(sql); }

    // Every row of a query, its columns (cast to text in SQL) joined by "|".
    std::vector<std::string> rows(const std::string& sql)
    {
        return testing_support::queryRows(tdb.db(), sql);
    }

    testing_support::TempDatabase tdb;
};
