// Makes a test database the program's working connection, as an applied project does.
#pragma once

#include "TempDatabase.h"

namespace testing_support
{
// Resets the program's connection and connects it to db in db's character set; false
// (after the connection's own error box) when that fails.
bool connectProgramTo(const TempDatabase& db);
}
