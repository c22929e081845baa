#include "model/NodeData.h"

#include "database/InputValue.h"
#include "database/ScaledDecimal.h"
#include "model/DateTimeParser.h"
#include "model/LocalTimeZone.h"
#include "model/NumberText.h"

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

// The bytes a text takes in UTF-8.
uint32_t utf8Length(const wxString& value)
{
    const size_t length = value.length();
    const wxChar* text = value.wx_str();
    // Most values are plain ASCII, one byte a character: a pass that only gathers the
    // characters' bits tells so, four at a time.
    wxUint32 bits = 0;
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
        bits |= wxUint32(text[i]) | wxUint32(text[i + 1]) | wxUint32(text[i + 2])
                | wxUint32(text[i + 3]);
    for (; i < length; ++i)
        bits |= wxUint32(text[i]);
    if (bits < 0x80)
        return uint32_t(length);
    uint32_t bytes = 0;
    for (i = 0; i < length; ++i)
    {
        const wxUint32 c = wxUint32(text[i]);
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return bytes;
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

int NodeData::chainLength(uint32_t NodeData::*length) const
{
    const NodeData* target = linkTarget();
    if (!target)
        return 0;
    if (target->type == ntVirtualValue)
        return int(target->virtualValue.length());
    return int(target->*length);
}

int NodeData::getMinLength() const
{
    return chainLength(&NodeData::minLength);
}

int NodeData::getMaxLength() const
{
    return chainLength(&NodeData::maxLength);
}

wxArrayString NodeData::getSamples() const
{
    const NodeData* target = linkTarget();
    return target ? target->samples : wxArrayString();
}

void NodeData::addSample(const wxString& value)
{
    ++valueCount;

    // Length without trailing blanks; zero means the value is blank.
    const wxChar* text = value.wx_str();
    size_t trimmedLength = value.length();
    while (trimmedLength > 0 && isBlankChar(text[trimmedLength - 1]))
        --trimmedLength;
    if (trimmedLength == 0)
    {
        ++blankCount;
        // Whether a blank is NULL or a value (which only text holds) depends on the
        // options, which may change: its kind is noted and decided when asked.
        (value.empty() ? emptyMet : spacesMet) = true;
        // A node that keeps its blanks stores them: the column must be as wide, or the
        // engine would cut them without a word.
        if (!trim)
            noteLength(value);
        return;
    }

    if (samples.size() < size_t(maxSamples))
        samples.Add(value.Left(maxSampleLength));

    if (decimals != notNumeric)
        addNumericSample(value);

    keepForRetest(value);
    if (maybeDate || maybeTime || maybeTimestamp)
        testDateTimeCandidates(value);

    noteLength(value);
    if (minLength == 0 || trimmedLength < minLength)
        minLength = uint32_t(trimmedLength);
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

void NodeData::keepForRetest(const wxString& value)
{
    if (!candidateRetest.knowsFormats())
        candidateRetest.setAnalysedFormats(retestFormats());
    candidateRetest.keep(value);
}

CandidateRetest::Formats NodeData::retestFormats() const
{
    return {dateFormat, timeFormat, timestampFormat, trim, decimalSeparator};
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
    CandidateRetest::Flags flags = candidateRetest.follow(retestFormats(), analysed);
    // A format of white space alone reads no value.
    const auto readsSome = [](const wxString& format) {
        return !CandidateRetest::sameFormat(format, wxString());
    };
    flags.date = flags.date && readsSome(dateFormat);
    flags.time = flags.time && readsSome(timeFormat);
    flags.timestamp = flags.timestamp && readsSome(timestampFormat);
    return flags;
}

void NodeData::noteLength(const wxString& value)
{
    const size_t length = value.length();
    if (length > maxLength)
        maxLength = uint32_t(length);
    // UTF-8 takes at most four bytes a character: only a value that long can be longer.
    if (length * 4 <= maxUtf8Length)
        return;
    const uint32_t bytes = utf8Length(value);
    if (bytes > maxUtf8Length)
        maxUtf8Length = uint32_t(bytes);
}

wxString NodeData::textType(uint32_t characters, uint32_t utf8Bytes, const TextColumnRule& rule)
{
    // A column of NONE or OCTETS counts the bytes the connection sends, not characters.
    uint32_t length = characters;
    if (rule.countsBytes)
        length = rule.utf8Connection ? std::max(utf8Bytes, characters)
                                     : characters * uint32_t(rule.connectionBytesPerCharacter);
    if (length > rule.longestVarchar())
        return "blob sub_type text";
    return wxString::Format("varchar(%u)", unsigned(std::max<uint32_t>(length, 1)));
}

void NodeData::addNumericSample(const wxString& value)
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
        return;
    }

    double number;
    DecimalShape shape;
    if (!parseDecimal(begin, end, number, shape))
    {
        decimals = notNumeric;
        return;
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
}

bool NodeData::blanksAreValues() const
{
    // An empty value is NULL under empty as NULL; one of white space only, when the
    // node trims it to empty first.
    return (emptyMet && !treatEmptyAsNull) || (spacesMet && !(treatEmptyAsNull && trim));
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
            return "[virtual]";
        if (type == ntVirtualValue && !virtualValue.empty())
            return textType(uint32_t(virtualValue.length()), utf8Length(virtualValue), rule);
        return "varchar(1)";
    case ntMasterLink:
    {
        // A chain of links that runs in a circle answers like a link without master.
        bool circular;
        followLinks(this, circular);
        if (masterNode && !circular)
        {
            if (asColumnType)
                return masterNode->getSqlType(true, rule);
            return "[link: " + masterNode->getSqlType(false, rule) + "]";
        }
        return asColumnType ? "varchar(1)" : "[link]";
    }
    default:
        break;
    }

    if (maxLength == 0)
        return "varchar(1)";
    // Only blanks, kept as they are: text, since no value tested the other types.
    if (blankCount == valueCount || blanksAreValues())
        return textType(maxLength, maxUtf8Length, rule);
    if (isTimestampCandidate())
        return "timestamp";
    if (isDateCandidate())
        return "date";
    if (isTimeCandidate())
        return "time";
    const NodeData& numbers = numbersAsReadNow();
    switch (numbers.numericFit())
    {
    case NumericFit::whole:
        return numbers.needsBigint ? "bigint" : "integer";
    case NumericFit::exact:
        return wxString::Format("decimal(18,%d)", int(numbers.decimals));
    case NumericFit::floating:
        return "double precision";
    default:
        return textType(maxLength, maxUtf8Length, rule);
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
    return blanksAreValues()
        || (!isDateCandidate() && !isTimeCandidate() && !isTimestampCandidate()
            && numbersAsReadNow().numericFit() == NumericFit::none);
}

double NodeData::getNullPercent(const NodeData* parent) const
{
    if (!parent || parent->valueCount == 0)
        return 0;
    // Blank values of a text column that keeps blanks are values like any other.
    int32_t present = valueCount;
    if (!(isTextType() && !treatEmptyAsNull))
        present -= blankCount;
    return double(parent->valueCount - present) / double(parent->valueCount) * 100.0;
}
