#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>

// The parts of a date, a time or a timestamp as read from an input value, before
// the database's own date and time values are built from them.
struct DateTimeParts
{
    uint16_t second = 0;       // 0 to 61
    uint16_t minute = 0;       // 0 to 59
    uint16_t hour = 0;         // 0 to 23
    uint16_t day = 1;          // day of the month, from 1
    int32_t month = 0;         // 0 for January to 11 for December
    int32_t year = 0;          // full year
    int32_t millisecond = 0;   // 0 to 999
    // Ten-thousandths of a second written as a fraction of the seconds ("56.789" gives
    // 7890), 0 to 9999; only parseWholeDateTime reads one.
    int32_t fraction = 0;
    // Two-digit years up to this value are 20xx, above it 19xx. Set by the caller;
    // the parser never changes it.
    int32_t yearPivot = 20;
};

// Reads a date and/or time out of `input` by a strftime-style `format`:
//   white space in the format matches any run of white space (also none); other
//   characters match themselves; specifiers %% %a %A %b %B %c %d %H %I %j %l (the
//   milliseconds, 0-999, read as a number: "5" is 5 ms) %m %M %p %r %S %T %w %y %Y,
//   each number specifier taking an optional width ("%2d") over its default. %Y
//   reads a year of four digits (at least, where a width allows more): "24" is no %Y
//   year, %y reads two-digit years.
//   When the format reads several hours, the last one counts. A PM marker (%p) adds
//   12 hours only when that hour was read by %I; %r reads its own AM/PM, which
//   applies to its own hour alone. So the hour is never above 23. Any other hour
//   (%H, %T, %c, %r) is on the 24-hour clock already: an AM/PM marker outside %r
//   that contradicts it (PM before 12, AM from 12 on) makes the input not match.
// Every field of `parts` but yearPivot is reset first, so what the format does not
// read has its default: 1 January, midnight, and the year `currentYear`.
// Returns the input position right after the text that the format consumed (text
// after it is left to the caller), or nothing when the input does not match, when a
// day does not exist in its month or year (30 February), or when the format is empty
// or only white space (such a format would turn any text into 1 January).
std::optional<size_t> parseDateTime(DateTimeParts& parts, const wxString& input,
                                    const wxString& format, int currentYear);

// The same, with the current year of the local clock.
std::optional<size_t> parseDateTime(DateTimeParts& parts, const wxString& input,
                                    const wxString& format);

// Reads the whole input as a date and/or time by format: what parseDateTime reads, and
// after it nothing but white space. Seconds (%S, also within %T and %r) may go on with a
// decimal fraction wherever they end, also where the format goes on ("%SZ" reads
// "00.123Z"), read into parts.fraction (digits beyond the ten-thousandths must be
// zeros); not where the format itself reads the "." next ("%S.%l" keeps its
// milliseconds), and never in a format that reads milliseconds as well. False when
// parseDateTime fails or when anything else is left: a value is read whole or not at all.
bool parseWholeDateTime(DateTimeParts& parts, const wxString& input, const wxString& format,
                        int currentYear);

// The column types that hold dates and times.
enum class DateTimeKind
{
    date,
    time,
    timestamp
};

// Reads an input value as a run stores it in a column of kind, and as the analysis
// tests whether a column can be of that kind: the whole value by parseWholeDateTime,
// two-digit years of %y up to 20 as 20xx, the current year for a format without one. False
// also for a value that such a column cannot hold: a year outside 1 to 9999, a leap
// second, milliseconds and a fraction that add up to a second.
bool readDateTimeValue(DateTimeParts& parts, const wxString& input, const wxString& format,
                       DateTimeKind kind);
