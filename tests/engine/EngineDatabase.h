// A fresh embedded database made the working connection of the program, with the run
// transaction started: what a run sees. Dropped again at the end of the test.
#pragma once

#include "TempDatabase.h"
#include "TestHarness.h"

#include <string>
#include <vector>

#include "database/DatabaseConnection.h"

class EngineDatabase
{
public:
    // Creates the database, runs the DDL and connects the program to it.
    explicit EngineDatabase(const std::vector<std::string>& ddl,
                            const std::string& charset = "UTF8");
    ~EngineDatabase();

    // A statement on the run transaction, prepared with sql.
    IBPP::Statement prepare(const std::string& sql);
    // Column 1 of the first row, as text, read in the run transaction; "<null>" for
    // NULL and "<no row>" without a row.
    std::string text(const std::string& sql);
    // The rows of a query, each row's columns joined by "|", read in the run transaction.
    std::vector<std::string> rows(const std::string& sql);

    testing_support::TempDatabase tdb;
};
