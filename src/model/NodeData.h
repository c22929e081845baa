#pragma once

#include "model/CandidateRetest.h"
#include "model/TextColumnRule.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <memory>

class wxTreeCtrl;
class ValueWalk;

// The kind of an input-tree node; stored as the node's "type" in project files.
enum NodeType : int32_t
{
    ntInputValue = 0,     // XML element or attribute, flat-file column, record node
    ntVirtualNull = 1,    // virtual column that gives NULL
    ntVirtualOmitted = 2, // virtual column left out of INSERT and UPDATE
    ntVirtualValue = 3,   // virtual column with the fixed value virtualValue
    ntMasterLink = 4      // link to masterNode (nested XML)
};

// Item data of one input-tree node: its identity in the input, its mapping to the
// database, the options the runs obey when they convert its values, and statistics
// over the values met during the analysis, from which a column type is suggested.
// The fields are plain members; the methods exist where a rule applies.
class NodeData : public wxTreeItemData
{
public:
    // A value node (type 0) with the given options.
    NodeData(const wxString& name, bool treatEmptyAsNull, bool trim,
             const wxString& dateFormat, const wxString& timeFormat,
             const wxString& timestampFormat, const wxString& decimalSeparator);
    // A link (type 4) to the given master, which may be null; the master is not owned.
    explicit NodeData(NodeData* master);
    // Copies every field; the copy shares the master.
    NodeData(const NodeData& other) = default;
    NodeData& operator=(const NodeData& other) = default;
    virtual ~NodeData();

    wxString getDbName() const;
    // The translated "[none]" unmaps the node (and clears the key flag).
    void setDbName(const wxString& name, bool primaryKey);
    bool isPrimaryKey() const;
    // Only value nodes and links can be part of a key; others always store false.
    void setPrimaryKey(bool primaryKey);

    // Lengths and samples of the node's values; a fixed-value column answers for its
    // value and a link for the node at the end of its chain. The longest is as read,
    // blanks included; the shortest is the shortest value the runs store under the
    // node's options as they are now (NULLs are no values): trimmed where it trims, and
    // a blank value that is no NULL counted.
    int getMinLength() const;
    int getMaxLength() const;
    wxArrayString getSamples() const;
    // The longest value as the runs store it in a text column under the rule: without
    // the blanks at either end where the node trims its values, in characters, or in the
    // bytes the connection sends where the column counts bytes. What a column of that
    // many units holds whole; 0 for a node that stores no value.
    uint32_t storedLength(const TextColumnRule& rule) const;

    // Feeds one value, as read from the input, into the statistics.
    void addSample(const wxString& value);

    // The suggested column type: for CREATE/ALTER TABLE when asColumnType is true,
    // for display otherwise; a text is as long as the column rule counts its values,
    // and a text BLOB beyond the rule's longest VARCHAR.
    wxString getSqlType(bool asColumnType, const TextColumnRule& rule = TextColumnRule()) const;
    // No date, time or timestamp candidate is left and no numeric type holds the values.
    bool isTextType() const;
    // The parent's records that the runs store NULL for under the node's options as
    // they are now: those without a value for this node, and those whose value is blank
    // and read as NULL (empty ones under empty as NULL, and ones of white space only when
    // the node trims them to empty first). As a count, and as a percentage of the
    // parent's records (0 without a parent or records); never below none nor above all.
    int32_t getNullCount(const NodeData* parent) const;
    double getNullPercent(const NodeData* parent) const;

    // Whether the suggestion under the node's options as they are now needs values the
    // node did not keep (it has more distinct values than are kept, and the options
    // read them otherwise than the analysis did): only its values read again from the
    // input tell.
    bool needsValuesAgain() const;
    // Takes the statistics of analysed, a node fed this node's values again under its
    // options; the node keeps its own identity, mapping and options.
    void takeStatistics(NodeData analysed);

    // The node that answers for this one: itself, or for a link the end of its chain
    // of masters; null for a link without a master or a chain that runs in a circle.
    const NodeData* linkTarget() const;
    // Whether other lies on this node's chain of masters (this node included). A link
    // must not be given a master that reaches back to it.
    bool reachesThroughLinks(const NodeData* other) const;

    // A date/time candidate counts only while it has a format to be tested with, and
    // by the node's formats as they are now: formats changed since the analysis are
    // tested again over the values (see CandidateRetest).
    bool isDateCandidate() const { return currentCandidates().date; }
    bool isTimeCandidate() const { return currentCandidates().time; }
    bool isTimestampCandidate() const { return currentCandidates().timestamp; }

    static constexpr int maxSamples = 20;
    static constexpr int maxSampleLength = 100;
    // decimals: not numeric / more places than any decimal(18,s) holds.
    static constexpr int32_t notNumeric = -1;
    static constexpr int32_t tooManyDecimals = 20;
    // The digits decimal(18,s) holds, before and after its point together.
    static constexpr int32_t maxExactDigits = 18;

    wxString dbName;
    bool primaryKey = false;
    // The shortest value that is not blank, as read and without the blanks at either end
    // (0 until one is met).
    uint32_t minLength = 0;
    uint32_t minTrimmedLength = 0;
    uint32_t maxLength = 0;
    // The most bytes a value counted in maxLength takes in UTF-8.
    uint32_t maxUtf8Length = 0;
    // The longest value, and the most bytes one takes, without the blanks at either end:
    // as a node that trims its values stores them.
    uint32_t maxTrimmedLength = 0;
    uint32_t maxTrimmedUtf8Length = 0;
    wxArrayString samples;
    bool xmlProperty = false;
    bool repeated = false;
    NodeType type = ntInputValue;
    wxString virtualValue;
    NodeData* masterNode = nullptr;
    int32_t decimals = 0;
    bool needsBigint = false;
    // The most digits a numeric value has before its point (capped beyond any exact
    // type), a whole number lay outside bigint's range, and every numeric value, stored
    // as a double, keeps each digit the input gives.
    int32_t wholeDigits = 0;
    bool beyondBigint = false;
    bool exactAsDouble = true;
    int32_t valueCount = 0;
    int32_t blankCount = 0;
    // The blank values met by kind: the empty ones, counted, and the shortest of those of
    // white space only (0 for none). Whether they are NULL is decided by the options as
    // they are when the type, the NULL share or the shortest value is asked for.
    int32_t emptyCount = 0;
    uint32_t shortestSpaces = 0;
    wxString name;
    bool treatEmptyAsNull = false;
    bool trim = false;
    bool includeWhenComparing = true;
    bool maybeDate = true;
    bool maybeTime = true;
    bool maybeTimestamp = true;
    wxString dateFormat;
    wxString timeFormat;
    wxString timestampFormat;
    wxString decimalSeparator;
    // The analysis's formats and the node's values, for candidates under other formats.
    CandidateRetest candidateRetest;

private:
    // The numeric type that holds every value met: none (text), integer or bigint,
    // decimal(18,s), or double precision.
    enum class NumericFit
    {
        none,
        whole,
        exact,
        floating
    };
    // By the statistics of this node's own values, as the analysis read them.
    NumericFit numericFit() const;
    // The node whose numeric statistics hold for the values as the runs read them now:
    // this one, or, after a change of trim or of the decimal separator, the kept values
    // read again with the node's options.
    const NodeData& numbersAsReadNow() const;
    // Blank values that the runs read as values under the node's options as they are
    // now: no date, time or number holds them.
    bool blanksAreValues() const;
    // True when the numeric test read the value as written in ASCII (a number, or a
    // code with leading zeros).
    bool addNumericSample(const wxString& value);
    void testDateTimeCandidates(const wxString& value);
    CandidateRetest::Flags currentCandidates() const;
    // The node's formats and options are those the analysis read its values with.
    bool readAsAnalysed() const;
    // The node's formats and trim option as they are now, as the candidates know them.
    CandidateRetest::Formats retestFormats() const;
    // A value that is empty or all blanks (the walk's), fed into the statistics.
    void addBlankSample(const ValueWalk& walk);
    // A value's lengths (the walk's, trimmed its length without the blanks at either
    // end), noted in maxLength, maxTrimmedLength and their UTF-8 bytes where they are the
    // longest; an ASCII value's bytes are its characters.
    void noteLength(const ValueWalk& walk, uint32_t trimmed, bool ascii);
    // The blank values that the runs store as NULL under the node's options as they are
    // now.
    int32_t nullBlanks() const;
    // The shortest value this node, a value node, stores under its options as they are
    // now.
    uint32_t shortestStored() const;
    // A length of characters and UTF-8 bytes in the units the column rule counts.
    static uint32_t countedLength(uint32_t characters, uint32_t utf8Bytes,
                                  const TextColumnRule& rule);
    // The text type for a value of length units (countedLength), by the column rule.
    static wxString textType(uint32_t length, const TextColumnRule& rule);
    // The shortest value stored, or the longest as read, of the node that answers for
    // this one.
    int chainLength(bool shortest) const;

    // The numeric statistics of the kept values under the options last asked about.
    mutable std::shared_ptr<const NodeData> numbersRetested;
};

// White space as the input values know it: space, tab, LF, VT, FF and CR.
inline bool isBlankChar(wxChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The NodeData of an input-tree item; null for a null item and for an item that has
// none (the root).
NodeData* nodeDataOf(const wxTreeCtrl& tree, const wxTreeItemId& item);
