#include "ProgramConnection.h"

#include "database/DatabaseConnection.h"

namespace testing_support
{
// Clears the program's single shared connection and connects it with the test database's path,
// user and character set; it activates it only when that connection succeeds.
bool connectProgramTo(const TempDatabase& db)
{
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.reset();
    if (!conn.connectDatabase("", wxString::FromUTF8(db.path()), wxString::FromUTF8(db.user()), "",
                              wxString::FromUTF8(db.charset())))
        return false;
    conn.activateConnection();
    return true;
}
} // namespace testing_support
