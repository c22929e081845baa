#pragma once

#include "model/TextColumnRule.h"

// How a text column made now in the working database counts its length: by the
// database's default character set and the connection's. Without a working connection,
// the rule of a UTF8 database.
TextColumnRule newTextColumnRule();
