/*
 * Builds a test database from DDL, makes it the program's single working connection and starts
 * that connection's transaction, then reads query results back as text. rows formats each column
 * by its type and joins a row's columns with "|", and text takes the first column of the first row
 * from it. The destructor resets the program connection before the tdb member is destroyed, which
 * the language guarantees happens after the destructor body.
 */
#include "EngineDatabase.h"

#include "ProgramConnection.h"
#include "TestHarness.h"

#include <cstdio>
#include <stdexcept>

EngineDatabase::EngineDatabase(const std::vector<std::string>& ddl, const std::string& charset)
    : tdb(charset)
{
    // The DDL runs on tdb before the program attaches, so the tables already exist for the
    // connection.
    tdb.run(ddl);
    if (!testing_support::connectProgramTo(tdb))
        throw std::runtime_error("cannot connect to the test database");
    // Later reads go through this same transaction, so they see rows the run inserted but has not
    // committed.
    DatabaseConnection::getInstance().startTransaction();
}

EngineDatabase::~EngineDatabase()
{
    // The program's attachment must go before the database can be dropped.
    DatabaseConnection::getInstance().reset();
}

IBPP::Statement EngineDatabase::prepare(const std::string& sql)
{
    IBPP::Statement st = DatabaseConnection::getInstance().createStatement();
    st->Prepare(sql);
    return st;
}

std::vector<std::string> EngineDatabase::rows(const std::string& sql)
{
    IBPP::Statement st = prepare(sql);
    st->Execute();
    std::vector<std::string> result;
    while (st->Fetch())
    {
        std::string row;
        for (int c = 1; c <= st->Columns(); ++c)
        {
            std::string value;
            bool isNull = false;
            char buffer[64];
            switch (st->ColumnType(c))
            {
            case IBPP::sdFloat:
            case IBPP::sdDouble:
            {
                double d = 0;
                isNull = st->Get(c, d);
                // Floats print with 7 significant digits and doubles with 15, so a double 0.1
                // prints as "0.1".
                std::snprintf(buffer, sizeof buffer, st->ColumnType(c) == IBPP::sdFloat ? "%.7g" : "%.15g", d);
                value = buffer;
                break;
            }
            case IBPP::sdSmallint:
            case IBPP::sdInteger:
            case IBPP::sdLargeint:
                // Only unscaled integers are read as int64; scaled ones such as numeric(9,2) fall
                // through to the text read.
                if (st->ColumnScale(c) == 0)
                {
                    int64_t i = 0;
                    isNull = st->Get(c, i);
                    value = std::to_string(i);
                    break;
                }
                [[fallthrough]];
            default:
                isNull = st->Get(c, value);  // cast anything else to text in the query
                break;
            }
            // Get's return value is used as the NULL flag, so a NULL shows as "<null>" whatever
            // was read.
            if (isNull)
                value = "<null>";
            // A separator goes before every column but the first, giving "1|Ann" for two columns.
            row += (c > 1 ? "|" : "") + value;
        }
        result.push_back(row);
    }
    return result;
}

std::string EngineDatabase::text(const std::string& sql)
{
    std::vector<std::string> all = rows(sql);
    // Column 1 is the text up to the first "|", so a row "1|Ann" gives "1".
    return all.empty() ? "<no row>" : all.front().substr(0, all.front().find('|'));
}
