#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

// The engine keeps a row in one record of at most 65,535 bytes and refuses a table whose
// columns could take more ("new record size of ... bytes is too big"). What a record of
// the columns that the program proposes takes at most, and the proposed texts that
// become text BLOBs, which take a few bytes of the record and hold the same values, so
// that the table is made.
namespace RecordFit
{
// The most bytes that the engine gives a record of columns of these types (as the
// program proposes them), with its flags of NULL and every column aligned as the engine
// aligns it, or more; columnBytesPerCharacter is what a text column keeps a character in.
uint32_t mostBytes(const std::vector<wxString>& types, int columnBytesPerCharacter);

// Where the record would be too long: the fewest of the longest VARCHARs that are not in
// the key (a BLOB cannot be) become text BLOBs, so that it fits. The types as they were
// when they fit already, or when no such change could make them fit (too many columns).
void fit(std::vector<wxString>& types, const std::vector<bool>& inKey,
         int columnBytesPerCharacter);
} // namespace RecordFit
