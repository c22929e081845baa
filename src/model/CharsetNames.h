#pragma once

#include <wx/string.h>

// Character set names as users and Firebird spell them, turned into the names that
// the toolkit's converters know. Users type the database's own spellings (WIN1250,
// ISO8859_2, DOS866) for input files as well as for connections, so both go through
// one mapping; an input name that no converter knows is refused rather than read as
// some other character set.

// Firebird character set name to the encoding name that the toolkit's font mapper knows
// ("WIN1252" -> "CP1252", "ISO8859_1" -> "ISO-8859-1", "UTF8" -> "UTF-8"); any other
// name comes back upper-cased and stripped, an empty one as "NONE".
wxString mapFirebirdCharset(const wxString& name);

// The converter name for an input file's character set: the connection's mapping, the
// DOS code pages as Firebird names them ("DOS866" -> "CP866"), and its names of the East
// Asian character sets ("SJIS_0208" -> "SHIFT_JIS", "EUCJ_0208" -> "EUC-JP", "BIG_5" ->
// "BIG5", "GB_2312" -> "GB2312", "KSC_5601" -> "EUC-KR"). Whether the platform has a
// converter of that name is isKnownInputCharset's question.
wxString inputCharsetConverterName(const wxString& name);

// Whether a converter decodes text in the input character set of that name.
bool isKnownInputCharset(const wxString& name);

// Empty when the input character set is known; otherwise a message that names it and
// gives spellings that are known.
wxString inputCharsetRefusal(const wxString& name);
