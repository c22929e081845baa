// A fresh embedded database that is also the program's working connection, with the
// run transaction started, for the tests of the buffered rows: their column
// definitions convert texts with the connection character set.
#pragma once

#include "TempDatabase.h"
#include "TestHarness.h"

#include <string>
#include <vector>

#include "database/DatabaseConnection.h"

class ProgramDatabase
{
public:
    explicit ProgramDatabase(const std::vector<std::string>& ddl, const std::string& charset = "UTF8")
        : tdb(charset)
    {
        tdb.run(ddl);
        DatabaseConnection& conn = DatabaseConnection::getInstance();
        conn.reset();
        connected = conn.connectDatabase("", tdb.path(), "SYSDBA", "", charset);
        if (connected)
        {
            conn.activateConnection();
            conn.startTransaction();
        }
    }
    ~ProgramDatabase() { DatabaseConnection::getInstance().reset(); }

    // A statement on the run transaction, prepared with sql.
    IBPP::Statement prepare(const std::string& sql)
    {
        IBPP::Statement st = DatabaseConnection::getInstance().createStatement();
        st->Prepare(sql);
        return st;
    }
    // A query on the run transaction, executed and on its first row.
    IBPP::Statement fetchFirst(const std::string& sql)
    {
        IBPP::Statement st = prepare(sql);
        st->Execute();
        EXPECT_TRUE(st->Fetch()) << sql;
        return st;
    }
    void execute(const std::string& sql) { prepare(sql)->Execute(); }
    // Column 1 of the first row, read as text in the run transaction (cast numbers in
    // SQL); "<null>" for NULL.
    std::string text(const std::string& sql)
    {
        IBPP::Statement st = fetchFirst(sql);
        std::string value;
        if (st->Get(1, value))
            value = "<null>";
        return value;
    }

    testing_support::TempDatabase tdb;
    bool connected = false;
};
