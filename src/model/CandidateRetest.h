#pragma once

#include "model/DateTimeParser.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

// What lets a node's date, time and timestamp candidates follow its formats after the
// analysis, when the user changes them: the formats (and the trim option) the analysis
// tested the values with, and the node's distinct non-blank values while they are few,
// over which a candidate is tested once more under other formats. The file is not read
// again, and the work of one change is bounded by the values kept. A node with more
// distinct values than are kept cannot have them all tested: under formats other than
// the analysis's it is no candidate until its values are read again from the file.
class CandidateRetest
{
public:
    // Whether two date or time formats read the same values: equal but for white space
    // at their ends, since a value is read whole and may end in white space anyway.
    static bool sameFormat(const wxString& a, const wxString& b);

    struct Formats
    {
        wxString date;
        wxString time;
        wxString timestamp;
        bool trim = false;
        // How the runs read numbers: no date or time candidate depends on it. (Empty as
        // NULL decides only about blank values, which are never kept.)
        wxString decimalSeparator;
        bool operator==(const Formats& other) const
        {
            return trim == other.trim && sameFormat(date, other.date)
                && sameFormat(time, other.time) && sameFormat(timestamp, other.timestamp)
                && decimalSeparator == other.decimalSeparator;
        }
    };
    struct Flags
    {
        bool date = true;
        bool time = true;
        bool timestamp = true;
    };

    static constexpr size_t maxValues = 1000;
    static constexpr size_t maxValueLength = 64;

    // Whether the analysis's formats are known: once a value was tested.
    bool knowsFormats() const { return formatsKnown; }
    const Formats& analysed() const { return analysedFormats; }
    // The distinct values kept, and whether they are every value tested.
    const std::vector<wxString>& keptValues() const { return values; }
    bool keepsAll() const { return complete; }
    void setAnalysedFormats(const Formats& formats);
    // Keeps a value that the analysis tested, found by its hash (ValueWalk's), unless it
    // is kept already or there are too many. True when it was kept already: the analysis
    // met it before, and it can add nothing to what the analysis learned.
    bool keep(const wxString& value, uint64_t hash);

    // The candidates under the current formats: the analysis's flags where the formats
    // are the analysis's, otherwise each one tested again over the values kept. The
    // answer is kept until the formats change again.
    Flags follow(const Formats& current, const Flags& analysed) const;

    // Whether the value, trimmed first when trim is on, is read whole by the format.
    static bool reads(const wxString& value, const wxString& format, DateTimeKind kind,
                      bool trim);

private:
    bool testAll(const wxString& format, DateTimeKind kind, bool trim) const;
    void dropValues();
    void growSlots();

    bool formatsKnown = false;
    Formats analysedFormats;
    // Every distinct value tested, while complete is true, found through an open table
    // of at least twice as many slots (each the upper half of the value's hash and its
    // index + 1, or 0 for none) by the value's hash: keep runs for every value of the
    // file while they are kept, and this costs it one hash and mostly one comparison.
    std::vector<wxString> values;
    std::vector<uint64_t> slots;
    bool complete = true;

    // The candidates under the formats last asked about, where they are not the
    // analysis's: made at the first such question, which most nodes are never asked (a
    // wide file has a node for each of many thousands of fields), and shared by the
    // node's copies until one of them keeps another value.
    struct Followed
    {
        Formats formats;
        Flags flags;
    };
    mutable std::shared_ptr<const Followed> followed;
};
