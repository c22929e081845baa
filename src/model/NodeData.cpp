#include "model/NodeData.h"

#include "database/InputValue.h"
#include "database/ScaledDecimal.h"
#include "model/DateTimeParser.h"
#include "model/LocalTimeZone.h"
#include "model/NumberText.h"
#include "model/ValueWalk.h"

#include <wx/intl.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace
{
// Follows the chain of masters from node to the first node that is not a link. The
// result is null for a link without master and for a chain that runs in a circle,
// which circular then tells.
const NodeData* followLinks(const NodeData* node, bool& circular)
{
    // Two walkers, one twice as fast: if they ever meet, the chain is a circle.
    circular = false;
    const NodeData* slow = node;
    const NodeData* fast = node;
    for (;;)
    {
        for (int step = 0; step < 2; ++step)
        {
            if (fast->type != ntMasterLink)
                return fast;
            fast = fast->masterNode;
            if (!fast)
                return nullptr;
        }
        slow = slow->masterNode;
        if (slow == fast)
        {
            circular = true;
            return nullptr;
        }
    }
}

// A type's name with its number and ")": the type is asked for with every label, and
// these are cheaper than the formatted writer's.
wxString withNumber(const wxChar* name, uint32_t number)
{
    wxChar digits[10];
    size_t first = sizeof(digits) / sizeof(digits[0]);
    do
        digits[--first] = wxChar('0' + number % 10);
    while (number /= 10);
    wxString text(name);
    text.append(digits + first, sizeof(digits) / sizeof(digits[0]) - first);
    text += wxChar(')');
    return text;
}
}  // namespace

NodeData* nodeDataOf(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    return item.IsOk() ? dynamic_cast<NodeData*>(tree.GetItemData(item)) : nullptr;
}

NodeData::NodeData(const wxString& name, bool treatEmptyAsNull, bool trim,
                   const wxString& dateFormat, const wxString& timeFormat,
                   const wxString& timestampFormat, const wxString& decimalSeparator)
    : name(name),
      treatEmptyAsNull(treatEmptyAsNull),
      trim(trim),
      dateFormat(dateFormat),
      timeFormat(timeFormat),
      timestampFormat(timestampFormat),
      decimalSeparator(decimalSeparator)
{
}

NodeData::NodeData(NodeData* master)
    : type(ntMasterLink), masterNode(master)
{
}

NodeData::~NodeData() = default;

wxString NodeData::getDbName() const
{
    return dbName;
}

void NodeData::setDbName(const wxString& newName, bool newPrimaryKey)
{
    if (newName == _("[none]"))
    {
        dbName.clear();
        newPrimaryKey = false;
    }
    else
    {
        dbName = newName;
    }
    setPrimaryKey(newPrimaryKey);
}

bool NodeData::isPrimaryKey() const
{
    return primaryKey;
}

void NodeData::setPrimaryKey(bool newPrimaryKey)
{
    primaryKey = newPrimaryKey && (type == ntInputValue || type == ntMasterLink);
}

const NodeData* NodeData::linkTarget() const
{
    bool circular;
    return followLinks(this, circular);
}

bool NodeData::reachesThroughLinks(const NodeData* other) const
{
    const NodeData* slow = this;
    const NodeData* fast = this;
    for (;;)
    {
        for (int step = 0; step < 2; ++step)
        {
            if (fast == other)
                return true;
            if (fast->type != ntMasterLink || !fast->masterNode)
                return false;
            fast = fast->masterNode;
        }
        // By the time the walkers meet, the fast one has passed every node of the
        // chain and of its circle.
        slow = slow->masterNode;
        if (slow == fast)
            return fast == other;
    }
}

int NodeData::chainLength(bool shortest) const
{
    const NodeData* target = linkTarget();
    if (!target)
        return 0;
    if (target->type == ntVirtualValue)
        return int(target->virtualValue.length());
    return int(shortest ? target->shortestStored() : target->maxLength);
}

int NodeData::getMinLength() const
{
    return chainLength(true);
}

int NodeData::getMaxLength() const
{
    return chainLength(false);
}

uint32_t NodeData::shortestStored() const
{
    uint32_t shortest = 0;
    bool stored = false;
    const auto consider = [&](uint32_t length) {
        if (!stored || length < shortest)
            shortest = length;
        stored = true;
    };
    if (valueCount > blankCount)
        consider(trim ? minTrimmedLength : minLength);
    // A blank value that is no NULL is stored: an empty one as it is, one of white space
    // only as it is or, trimmed, empty.
    if (emptyCount > 0 && !treatEmptyAsNull)
        consider(0);
    if (shortestSpaces > 0 && !(trim && treatEmptyAsNull))
        consider(trim ? 0 : shortestSpaces);
    return shortest;
}

uint32_t NodeData::storedLength(const TextColumnRule& rule) const
{
    // A link's value is its target's, converted with the target's options.
    const NodeData* target = linkTarget();
    if (!target)
        return 0;
    if (target->type == ntVirtualValue)
    {
        const ValueWalk walk(target->virtualValue, false);
        const uint32_t length = uint32_t(walk.length());
        const uint32_t bytes = walk.utf8Bytes();
        if (!target->trim)
            return countedLength(length, bytes, rule);
        // Blanks take one byte each.
        const uint32_t trimmed = uint32_t(walk.trimmedLength());
        return countedLength(trimmed, bytes - (length - trimmed), rule);
    }
    if (target->type != ntInputValue)
        return 0;
    // A node that trims its values stores them without the blanks at either end: a
    // fixed-width field's padding takes no room in the column. One that keeps them
    // stores them whole, and a column too short for its trailing blanks would lose them
    // without a word.
    if (target->trim)
        return countedLength(target->maxTrimmedLength, target->maxTrimmedUtf8Length, rule);
    return countedLength(target->maxLength, target->maxUtf8Length, rule);
}

wxArrayString NodeData::getSamples() const
{
    const NodeData* target = linkTarget();
    return target ? target->samples : wxArrayString();
}

inline void NodeData::noteLength(const ValueWalk& walk, uint32_t trimmed, bool ascii)
{
    const uint32_t length = uint32_t(walk.length());
    maxLength = std::max(maxLength, length);
    maxTrimmedLength = std::max(maxTrimmedLength, trimmed);
    // UTF-8 takes at most four bytes a character: only a value that long can take the
    // most bytes. Blanks take one byte each.
    if (length * 4 <= maxTrimmedUtf8Length)
        return;
    const uint32_t bytes = ascii ? length : walk.utf8Bytes();
    maxUtf8Length = std::max(maxUtf8Length, bytes);
    maxTrimmedUtf8Length = std::max(maxTrimmedUtf8Length, bytes - (length - trimmed));
}

void NodeData::addSample(const wxString& value)
{
    ++valueCount;

    // Only a value that may be kept is hashed.
    const bool kept = candidateRetest.keepsAll();
    const ValueWalk walk(value, kept && value.length() <= CandidateRetest::maxValueLength);
    if (walk.blank())
    {
        addBlankSample(walk);
        return;
    }

    if (samples.size() < size_t(maxSamples))
        samples.Add(value.Left(maxSampleLength));

    // A value met before can add nothing to the statistics: found among those kept, it
    // costs one walk, and the next record's repeat of it less.
    if (!candidateRetest.knowsFormats())
        candidateRetest.setAnalysedFormats(retestFormats());
    if (kept && candidateRetest.keep(value, walk.hash()))
        return;

    // A value the numeric test reads is written in ASCII: its bytes are its characters.
    bool ascii = false;
    if (decimals != notNumeric)
        ascii = addNumericSample(value);
    if (maybeDate || maybeTime || maybeTimestamp)
        testDateTimeCandidates(value);

    const uint32_t length = uint32_t(walk.length());
    const uint32_t trimmed = uint32_t(walk.trimmedLength());
    noteLength(walk, trimmed, ascii);
    if (minLength == 0 || length < minLength)
        minLength = length;
    if (minTrimmedLength == 0 || trimmed < minTrimmedLength)
        minTrimmedLength = trimmed;
}

void NodeData::addBlankSample(const ValueWalk& walk)
{
    ++blankCount;
    // Whether a blank is NULL or a value (which only text holds) depends on the options,
    // which may change: its kind is noted and decided when asked.
    const uint32_t length = uint32_t(walk.length());
    if (length == 0)
        ++emptyCount;
    else if (shortestSpaces == 0 || length < shortestSpaces)
        shortestSpaces = length;
    // A node that keeps its blanks, now or after a change of its trim option, stores
    // them: the column must be as wide, or the engine would cut them without a word.
    noteLength(walk, 0, true);
}

void NodeData::testDateTimeCandidates(const wxString& value)
{
    auto test = [&](bool& candidate, const wxString& format, DateTimeKind kind) {
        if (candidate && !CandidateRetest::reads(value, format, kind, trim))
            candidate = false;
    };
    test(maybeDate, dateFormat, DateTimeKind::date);
    test(maybeTime, timeFormat, DateTimeKind::time);
    test(maybeTimestamp, timestampFormat, DateTimeKind::timestamp);
}

CandidateRetest::Formats NodeData::retestFormats() const
{
    return {dateFormat, timeFormat, timestampFormat, trim, decimalSeparator};
}

bool NodeData::readAsAnalysed() const
{
    if (!candidateRetest.knowsFormats())
        return true;
    const CandidateRetest::Formats& analysed = candidateRetest.analysed();
    return analysed.trim == trim
        && analysed.date == dateFormat && analysed.time == timeFormat
        && analysed.timestamp == timestampFormat
        && analysed.decimalSeparator == decimalSeparator;
}

CandidateRetest::Flags NodeData::currentCandidates() const
{
    CandidateRetest::Flags analysed;
    analysed.date = maybeDate;
    analysed.time = maybeTime;
    analysed.timestamp = maybeTimestamp;
    // Blank values that the runs read as values: only text holds them.
    if (blanksAreValues())
        return {false, false, false};
    // Options as the analysis had them, compared in place: the type is asked for with
    // every label, and they are seldom changed.
    CandidateRetest::Flags flags = analysed;
    if (!readAsAnalysed())
        flags = candidateRetest.follow(retestFormats(), analysed);
    // A format of white space alone reads no value.
    const auto readsSome = [](const wxString& format) {
        return !format.empty() && !CandidateRetest::sameFormat(format, wxString());
    };
    flags.date = flags.date && readsSome(dateFormat);
    flags.time = flags.time && readsSome(timeFormat);
    flags.timestamp = flags.timestamp && readsSome(timestampFormat);
    return flags;
}

uint32_t NodeData::countedLength(uint32_t characters, uint32_t utf8Bytes,
                                 const TextColumnRule& rule)
{
    // A column of NONE or OCTETS counts the bytes the connection sends, not characters.
    if (!rule.countsBytes)
        return characters;
    return rule.utf8Connection ? std::max(utf8Bytes, characters)
                               : characters * uint32_t(rule.connectionBytesPerCharacter);
}

wxString NodeData::textType(uint32_t length, const TextColumnRule& rule)
{
    if (length > rule.longestVarchar())
        return textBlobType;
    return withNumber(wxS("varchar("), std::max<uint32_t>(length, 1));
}

bool NodeData::addNumericSample(const wxString& value)
{
    // The value is read as the import will read it: blanks cut off only when the node
    // trims its values, the node's separator turned into ".".
    wxString replaced;
    const wxChar* begin = value.wx_str();
    const wxChar* end = begin + value.length();
    cutInputValue(begin, end, *this, false);
    if (!applyDecimalSeparator(begin, end, decimalSeparator, replaced))
    {
        decimals = notNumeric;
        return false;
    }

    double number;
    DecimalShape shape;
    if (!parseDecimal(begin, end, number, shape))
    {
        decimals = notNumeric;
        return false;
    }
    // What the grammar reads is ASCII, and so are blanks; a separator put in the place
    // of "." need not be.
    const bool ascii = replaced.empty()
        || std::all_of(decimalSeparator.begin(), decimalSeparator.end(),
                       [](wxUniChar c) { return c.GetValue() < 0x80; });
    // A code written with leading zeros (a zip code, an article number) is text: a
    // number type would store it without them.
    if (shape.leadingZeros)
    {
        decimals = notNumeric;
        return ascii;
    }

    // The digits before the point and the places after it are counted over the whole
    // column: an exact type must hold the most of both at once.
    if (shape.places > decimals)
        decimals = int32_t(std::min<long>(shape.places, tooManyDecimals));
    if (shape.wholeDigits > wholeDigits)
        wholeDigits = int32_t(std::min<long>(shape.wholeDigits, maxExactDigits + 2));
    // A whole number of 19 digits or more may lie beyond bigint's range; the check is
    // exact, as the import's (a double would take 9223372036854775807 for 2^63).
    int64_t whole;
    if (shape.places == 0 && shape.wholeDigits >= 19 && !beyondBigint
        && readWholeNumber(begin, end, INT64_MIN, INT64_MAX, whole) != WholeNumber::exact)
        beyondBigint = true;
    if (exactAsDouble && doubleFit(begin, end, number) != FloatFit::exact)
        exactAsDouble = false;
    if (number > 2147483647.0 || number < -2147483647.0)
        needsBigint = true;
    return ascii;
}

bool NodeData::blanksAreValues() const
{
    // An empty value is NULL under empty as NULL; one of white space only, when the
    // node trims it to empty first.
    return (emptyCount > 0 && !treatEmptyAsNull)
        || (shortestSpaces > 0 && !(treatEmptyAsNull && trim));
}

int32_t NodeData::nullBlanks() const
{
    if (!treatEmptyAsNull)
        return 0;
    return trim ? blankCount : emptyCount;
}

bool NodeData::needsValuesAgain() const
{
    if (type != ntInputValue || !candidateRetest.knowsFormats() || candidateRetest.keepsAll())
        return false;
    // Empty as NULL decides only about blanks, whose kinds are known.
    return !(retestFormats() == candidateRetest.analysed());
}

void NodeData::takeStatistics(NodeData analysed)
{
    // Everything but the statistics stays this node's own.
    analysed.dbName = dbName;
    analysed.primaryKey = primaryKey;
    analysed.xmlProperty = xmlProperty;
    analysed.repeated = repeated;
    analysed.type = type;
    analysed.virtualValue = virtualValue;
    analysed.masterNode = masterNode;
    analysed.name = name;
    analysed.treatEmptyAsNull = treatEmptyAsNull;
    analysed.trim = trim;
    analysed.includeWhenComparing = includeWhenComparing;
    analysed.dateFormat = dateFormat;
    analysed.timeFormat = timeFormat;
    analysed.timestampFormat = timestampFormat;
    analysed.decimalSeparator = decimalSeparator;
    // The tree knows the node by the item it belongs to.
    const wxTreeItemId item = GetId();
    *this = analysed;
    SetId(item);
    numbersRetested.reset();
}

const NodeData& NodeData::numbersAsReadNow() const
{
    if (!candidateRetest.knowsFormats())
        return *this;
    // Empty as NULL decides only about blanks, which are no numbers whatever it says.
    const CandidateRetest::Formats& analysed = candidateRetest.analysed();
    const auto readAs = [this](const NodeData& node) {
        return node.trim == trim && node.decimalSeparator == decimalSeparator;
    };
    if (analysed.trim == trim && analysed.decimalSeparator == decimalSeparator)
        return *this;
    // The numbers read with other options: the values kept are read again, as the runs
    // would read them now; without all of them the column is no number.
    if (!numbersRetested || !readAs(*numbersRetested))
    {
        auto again = std::make_shared<NodeData>(name, treatEmptyAsNull, trim, wxString(),
                                                wxString(), wxString(), decimalSeparator);
        if (!candidateRetest.keepsAll())
            again->decimals = notNumeric;
        else
            for (const wxString& value : candidateRetest.keptValues())
                again->addSample(value);
        numbersRetested = again;
    }
    return *numbersRetested;
}

wxString NodeData::getSqlType(bool asColumnType, const TextColumnRule& rule) const
{
    switch (type)
    {
    case ntVirtualNull:
    case ntVirtualOmitted:
    case ntVirtualValue:
        if (!asColumnType)
            return wxS("[virtual]");
        if (type == ntVirtualValue && !virtualValue.empty())
            return textType(storedLength(rule), rule);
        return wxS("varchar(1)");
    case ntMasterLink:
    {
        // A chain of links that runs in a circle answers like a link without master.
        bool circular;
        followLinks(this, circular);
        if (masterNode && !circular)
        {
            if (asColumnType)
                return masterNode->getSqlType(true, rule);
            return wxS("[link: ") + masterNode->getSqlType(false, rule) + wxS("]");
        }
        return asColumnType ? wxString(wxS("varchar(1)")) : wxString(wxS("[link]"));
    }
    default:
        break;
    }

    if (maxLength == 0)
        return wxS("varchar(1)");
    // Only blanks, kept as they are: text, since no value tested the other types.
    if (blankCount == valueCount || blanksAreValues())
        return textType(storedLength(rule), rule);
    const CandidateRetest::Flags candidates = currentCandidates();
    if (candidates.timestamp)
        return wxS("timestamp");
    if (candidates.date)
        return wxS("date");
    if (candidates.time)
        return wxS("time");
    const NodeData& numbers = numbersAsReadNow();
    switch (numbers.numericFit())
    {
    case NumericFit::whole:
        return numbers.needsBigint ? wxS("bigint") : wxS("integer");
    case NumericFit::exact:
        return withNumber(wxS("decimal(18,"), uint32_t(numbers.decimals));
    case NumericFit::floating:
        return wxS("double precision");
    default:
        return textType(storedLength(rule), rule);
    }
}

NodeData::NumericFit NodeData::numericFit() const
{
    if (decimals < 0)
        return NumericFit::none;
    if (decimals == 0 && !beyondBigint)
        return NumericFit::whole;
    if (decimals > 0 && wholeDigits + decimals <= maxExactDigits)
        return NumericFit::exact;
    // No exact type holds every value: a double only where it keeps every digit of the
    // input; else text, stored as written.
    return exactAsDouble ? NumericFit::floating : NumericFit::none;
}

bool NodeData::isTextType() const
{
    if (blanksAreValues())
        return true;
    const CandidateRetest::Flags candidates = currentCandidates();
    return !candidates.date && !candidates.time && !candidates.timestamp
        && numbersAsReadNow().numericFit() == NumericFit::none;
}

int32_t NodeData::getNullCount(const NodeData* parent) const
{
    if (!parent)
        return 0;
    // A blank value that is no NULL is a value like any other, and only text holds it
    // (the suggested type is text then).
    // More values than records (an element met twice in a record) leave none missing.
    return std::max(0, parent->valueCount - (valueCount - nullBlanks()));
}

double NodeData::getNullPercent(const NodeData* parent) const
{
    if (!parent || parent->valueCount == 0)
        return 0;
    return double(getNullCount(parent)) / double(parent->valueCount) * 100.0;
}
