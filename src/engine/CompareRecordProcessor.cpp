#include "engine/CompareRecordProcessor.h"

#include <algorithm>

#include <wx/intl.h>

#include "database/ConnectionText.h"
#include "database/DatabaseConnection.h"
#include "database/FRError.h"
#include "database/GridRowStore.h"
#include "database/InputValue.h"
#include "database/ResultsetColumnDef.h"
#include "database/TextConversion.h"
#include "engine/InputRecord.h"
#include "engine/Progress.h"
#include "engine/RecordPrompt.h"
#include "engine/StopImportException.h"
#include "engine/ValueConversion.h"
#include "model/NodeData.h"
#include "model/TextColumnRule.h"

namespace
{
// The scan shows how far it got every this many rows.
const int scanMessageInterval = 50;

void dropTrailing(std::string& text, char pad)
{
    const size_t end = text.find_last_not_of(pad);
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// Past the first count characters of [begin, end) (of UTF-16, a surrogate pair is one).
const wxChar* pastCharacters(const wxChar* begin, const wxChar* end, size_t count)
{
    for (size_t n = 0; n < count && begin != end; ++n)
    {
        const bool pair = sizeof(wxChar) == 2 && *begin >= 0xD800 && *begin < 0xDC00
                          && end - begin > 1;
        begin += pair ? 2 : 1;
    }
    return begin;
}

// The length of column p of the statement, a CHAR or VARCHAR, in characters as the
// connection describes it: a column of a narrower character set than the connection's
// can be described shorter than declared (a WIN1252 VARCHAR(9000) to a UTF8 connection
// as 8,191 characters), and the engine refuses a longer value.
size_t describedLength(const IBPP::Statement& statement, int p)
{
    return size_t(statement->ColumnSize(p)
                  / firebirdBytesPerCharacter(statement->ColumnSubtype(p) & 0xff));
}

bool isOctets(const IBPP::Statement& statement, int p)
{
    return (statement->ColumnSubtype(p) & 0xff) == 1;
}

// Blanks beyond a VARCHAR's length count on neither side: the engine drops them when it
// stores a value, as the SQL standard lets it ("abcde   " goes into a VARCHAR(5) as
// "abcde"), so the text is compared as it was stored. Blanks within the length stay,
// and so does a text with anything else beyond the length, which no import stores.
// Column p of the statement is a VARCHAR; OCTETS pads with zero bytes, not blanks.
void dropBlanksBeyondLength(wxString& text, const IBPP::Statement& statement, int p)
{
    if (isOctets(statement, p))
        return;
    const size_t length = describedLength(statement, p);
    // No more code units than the length: no more characters either, nothing to walk.
    if (text.length() <= length)
        return;
    const wxChar* begin = text.wx_str();
    const wxChar* end = begin + text.length();
    const wxChar* cut = pastCharacters(begin, end, length);
    if (cut != end && std::all_of(cut, end, [](wxChar c) { return c == ' '; }))
        text.Truncate(size_t(cut - begin));
}

// Whether a value for column p of the statement, a CHAR or VARCHAR, is longer than the
// engine takes it (as an import would find): more characters than the column's
// described length, or more bytes than its described size (bytes: the value in the
// connection character set; a NONE connection passes them uncounted), once the pad
// beyond them is dropped: blanks, or zero bytes for OCTETS.
bool beyondColumnLength(const wxString& text, const std::string& bytes,
                        const IBPP::Statement& statement, int p)
{
    const bool octets = isOctets(statement, p);
    const size_t size = size_t(statement->ColumnSize(p));
    const char pad = octets ? '\0' : ' ';
    if (bytes.size() > size && bytes.find_first_not_of(pad, size) != std::string::npos)
        return true;
    const size_t length = describedLength(statement, p);
    if (octets || text.length() <= length)
        return false;
    const wxChar* end = text.wx_str() + text.length();
    const wxChar* cut = pastCharacters(text.wx_str(), end, length);
    return !std::all_of(cut, end, [](wxChar c) { return c == ' '; });
}

// The type to name for a value beyond the length of column p: "VARCHAR(5)", "CHAR(5)",
// with the length the connection passes.
wxString lengthTypeName(const IBPP::Statement& statement, int p)
{
    return wxString::Format("%s(%u)", statement->ColumnFixedLength(p) ? "CHAR" : "VARCHAR",
                            unsigned(describedLength(statement, p)));
}

} // namespace

CompareRecordProcessor::CompareRecordProcessor(bool identical, bool different, bool notInDatabase,
                                               bool missingFromInput)
    : stateMask(uint8_t((different ? stateBit(RecordState::Different) : 0)
                        | (identical ? stateBit(RecordState::Identical) : 0)
                        | (notInDatabase ? stateBit(RecordState::New) : 0)
                        | (missingFromInput ? stateBit(RecordState::NotInInputFile) : 0)))
{
}

CompareRecordProcessor::CompareRecordProcessor(const CompareRecordProcessor& other)
    : RecordProcessor(other), resultStore(other.resultStore), stateMask(other.stateMask),
      selectByKey(other.selectByKey), table(other.table), selectAll(other.selectAll),
      keyIndex(other.keyIndex), selectSql(other.selectSql), keyPositions(other.keyPositions)
{
}

CompareRecordProcessor::~CompareRecordProcessor() = default;

DataGridRowBuffer& CompareRecordProcessor::inputScratch()
{
    if (!inputScratchRow)
        inputScratchRow = std::make_unique<DataGridRowBuffer>(columns.size(), RecordState::New);
    return *inputScratchRow;
}

DataGridRowBuffer& CompareRecordProcessor::tableScratch()
{
    if (!tableScratchRow)
        tableScratchRow
            = std::make_unique<DataGridRowBuffer>(columns.size(), RecordState::NotInInputFile);
    return *tableScratchRow;
}

void CompareRecordProcessor::prepare(const wxString& tableName)
{
    table = tableName;
    DatabaseConnection& db = DatabaseConnection::getInstance();
    selectByKey = db.createStatement();
    if (wants(RecordState::NotInInputFile))
        selectAll = db.createStatement();

    std::string list, where;
    keyPositions.clear();
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const std::string name = toStdString(quoteName(columns[i]->dbName));
        list += (i > 0 ? ", " : "") + name;
        if (columns[i]->isPrimaryKey())
        {
            where += (keyPositions.empty() ? " where " : " and ") + name + " = ?";
            keyPositions.push_back(int(i));
        }
    }
    if (where.empty())
    {
        throw StopImportException(
            wxString::Format(_("Need primary key column(s) to compare records in %s"), tableName));
    }
    selectSql = "SELECT " + list + " FROM " + toStdString(quoteName(tableName));
    if (selectAll)
        selectAll->Prepare(selectSql);
    selectSql += where;
    selectByKey->Prepare(selectSql);
    // Its key parameters are columns of its result.
    requireConvertibleColumns(selectByKey, tableName);
    resultStore->buildColumns(selectByKey, columns);
    inputScratchRow.reset();
    tableScratchRow.reset();
}

void CompareRecordProcessor::askInvalidValue(const NodeData* node, const wxString& text,
                                             const wxString& failedType, const wxString& kind)
{
    InputRecord failing;
    failing.setValue(node, text);
    askRecordError(failing,
                   wxString::Format(_("Cannot convert value to target datatype: %s."),
                                    typeNames.forFailedValue(table, node->dbName, failedType)),
                   kind, false, false);
}

void CompareRecordProcessor::readInput(const ResultsetColumnDef& def, DataGridRowBuffer& row,
                                       const wxString& text, const NodeData* node, bool warn)
{
    DroppedDecimals dropped;
    // A key's value was warned about when it was bound to look its row up.
    if (def.fromInput(row, text, node, dropped) && warn && !node->isPrimaryKey()
        && !recordPrompt().isWarningHidden(RecordWarningKind::decimalDigitsLost))
    {
        // Only a scaled column's type is named, from the metadata.
        BoundTable boundTable{table, typeNames};
        const wxString type = dropped.scale == 0 ? wxString() : scaledColumnType(&boundTable, node);
        warnDecimalDigitsLost(dropped, node, type);
    }
}

bool CompareRecordProcessor::setKeyParameters(InputRecord& record)
{
    int k = 0;
    for (int position : keyPositions)
    {
        ++k;
        const NodeData* node = columns[size_t(position)];
        if (!record.getValue(node, valueText))
        {
            selectByKey->SetNull(k);
            continue;
        }
        wxString failedType;
        BoundTable boundTable{table, typeNames};
        if (!setParameterFromText(selectByKey, valueText, node, k, failedType, true, &boundTable))
        {
            askInvalidValue(node, valueText, failedType, RecordErrorKind::invalidKeyValue);
            return false;
        }
    }
    return true;
}

bool CompareRecordProcessor::process(InputRecord& record)
{
    int p = 0;
    // How much is known of the table rows the record's key names. Whatever becomes of
    // the record (compared, skipped at the prompt, refused by an answer remembered for
    // its kind), it is in the file: the rows of its key are entered for the scan as soon
    // as they are known, so that they are never listed as missing from the file.
    KeyRows known = KeyRows::none;
    try
    {
        if (!setKeyParameters(record))
        {
            countRecordOfUnknownRows();
            return false;
        }
        selectByKey->Execute();
        if (!selectByKey->Fetch())
        {
            // No row has the key; entered all the same, the way the scan reads keys.
            if (wants(RecordState::NotInInputFile))
                registerKey(record);
            known = KeyRows::all;
            return addResult(RecordState::New, record, nullptr, nullptr);
        }
        enterKeyOfRow(selectByKey);
        known = KeyRows::first;

        const size_t count = columns.size();
        BitVector differs(count + 1, false), ignored(count + 1, false);
        differs.set(0, true);
        bool different = false;
        for (p = 1; p <= int(count); ++p)
        {
            const NodeData* node = columns[size_t(p - 1)];
            bool equal = true;
            wxString failedType;
            // A column without a value is NULL, as an import would write it (an empty
            // text would differ from NULL in a text column).
            if (!record.getValue(node, valueText))
                equal = node->type == ntVirtualOmitted || selectByKey->IsNull(p);
            else if (!compareColumn(node, valueText, p, equal, failedType))
            {
                enterKeysOfOtherRows();
                known = KeyRows::all;
                askInvalidValue(node, valueText, failedType, RecordErrorKind::invalidValue);
                return false;
            }
            differs.set(size_t(p), !equal);
            if (!node->includeWhenComparing)
                ignored.set(size_t(p), true);
            else if (!equal)
                different = true;
        }
        p = 0;
        if (!addResult(different ? RecordState::Different : RecordState::Identical, record,
                       &differs, &ignored))
        {
            enterKeysOfOtherRows();
            return false;
        }

        // Always looked for, whatever indexes the table has: a unique index of a later
        // engine may hold for only some of the rows.
        const int rows = 1 + enterKeysOfOtherRows();
        known = KeyRows::all;
        if (rows > 1)
        {
            askRecordError(record,
                           wxString::Format(_("%d rows found with this key in database (instead "
                                              "of one).\nPlease set up primary key columns "
                                              "correctly."),
                                            rows),
                           RecordErrorKind::badPrimaryKey, false, false);
        }
        return true;
    }
    catch (const std::exception& e)
    {
        // The program is ending on a signal, which cancelled or refused the call: the
        // run ends here, and the record is not to blame.
        if (IBPP::NewCallsStopped())
            throw;
        if (known != KeyRows::all)
            enterWhatIsKnownOfKey(record, known);
        wxString message = _("Record cannot be compared\n\n");
        if (p > 0)
            message += wxString::Format(_("Column #%d\n"), p);
        message += diagnosticText(e.what());
        askRecordError(record, message, RecordErrorKind::recordFailCompare, false, false);
        return false;
    }
}

void CompareRecordProcessor::enterKeyOfRow(const IBPP::Statement& statement)
{
    if (!wants(RecordState::NotInInputFile))
        return;
    // The key as the table holds it: a CHAR key comes padded, a key that matched
    // regardless of case or trailing blanks comes as stored, exactly as the scan will
    // read it.
    readKeyPath(statement, keyPath);
    keyIndex.add(keyPath);
}

int CompareRecordProcessor::enterKeysOfOtherRows()
{
    int rows = 0;
    while (selectByKey->Fetch())
    {
        ++rows;
        enterKeyOfRow(selectByKey);
    }
    return rows;
}

void CompareRecordProcessor::enterWhatIsKnownOfKey(InputRecord& record, KeyRows known)
{
    try
    {
        if (known == KeyRows::first)
        {
            enterKeysOfOtherRows();
            return;
        }
        // The key was read, but its rows could not be looked up: the key as the record
        // gives it may still name them.
        if (wants(RecordState::NotInInputFile))
            registerKey(record);
    }
    catch (const std::exception&)
    {
    }
    countRecordOfUnknownRows();
}

void CompareRecordProcessor::countRecordOfUnknownRows()
{
    if (wants(RecordState::NotInInputFile))
        resultStore->countRecordOfUnknownRows();
}

bool CompareRecordProcessor::compareColumn(const NodeData* node, wxString& text, int p, bool& equal,
                                           wxString& errorText)
{
    // A column left out of the statements takes no part.
    if (node->type == ntVirtualOmitted)
    {
        equal = true;
        return true;
    }
    // The value is read as an import reads it, and read before it meets the table's:
    // a NULL there spares no value the question an import would ask about it.
    const IBPP::SDT type = selectByKey->ColumnType(p);
    if (isNullInput(type, selectByKey->ColumnSubtype(p), conversionOptions(node), text))
    {
        equal = selectByKey->IsNull(p);
        return true;
    }

    switch (type)
    {
    case IBPP::sdArray:
        throw StopImportException(_("Array datatype not supported"));
    case IBPP::sdString:
    case IBPP::sdBlob:
        if (type == IBPP::sdString && !selectByKey->ColumnFixedLength(p))
            dropBlanksBeyondLength(text, selectByKey, p);
        // Byte for byte in the connection character set, as an import would write it.
        if (!toConnectionText(text, narrowText))
        {
            errorText = conversionTypeName(type, 0);
            return false;
        }
        if (type == IBPP::sdString && beyondColumnLength(text, narrowText, selectByKey, p))
        {
            errorText = lengthTypeName(selectByKey, p);
            return false;
        }
        if (selectByKey->IsNull(p))
        {
            equal = false;
            return true;
        }
        if (type == IBPP::sdString)
        {
            selectByKey->Get(p, tableText);
            // A CHAR value comes padded to the column's length (with blanks, or zero
            // bytes for OCTETS), and the engine compares CHAR values without their
            // padding: trailing pad characters count on neither side, since the input
            // "ab  " is stored as the "ab" it is compared with. A VARCHAR keeps what
            // was written within its length, so those blanks count.
            if (selectByKey->ColumnFixedLength(p))
            {
                const char pad = selectByKey->ColumnSubtype(p) == 1 ? '\0' : ' ';
                dropTrailing(tableText, pad);
                dropTrailing(narrowText, pad);
            }
        }
        else
        {
            IBPP::Blob blob
                = IBPP::BlobFactory(selectByKey->DatabasePtr(), selectByKey->TransactionPtr());
            selectByKey->Get(p, blob);
            blob->Load(tableText);
        }
        equal = narrowText == tableText;
        return true;
    default:
    {
        // Numbers, dates and times: the text is read the way the stored row reads it.
        const ResultsetColumnDef& def = resultStore->getColumnDef(p - 1);
        try
        {
            readInput(def, inputScratch(), text, node, true);
        }
        catch (const FRError&)
        {
            errorText = conversionTypeName(type, selectByKey->ColumnScale(p));
            return false;
        }
        if (selectByKey->IsNull(p))
        {
            equal = false;
            return true;
        }
        def.fetch(tableScratch(), p, selectByKey, connectionConverter());
        equal = def.sameValue(inputScratch(), tableScratch());
        return true;
    }
    }
}

bool CompareRecordProcessor::buildInputRow(RecordState state, InputRecord& record,
                                           const BitVector* differs, const BitVector* ignored,
                                           std::unique_ptr<DataGridRowBuffer>& row)
{
    row = std::make_unique<DataGridRowBuffer>(columns.size(), state,
                                              differs ? *differs : BitVector(),
                                              ignored ? *ignored : BitVector());
    for (size_t c = 0; c < columns.size(); ++c)
    {
        const NodeData* node = columns[c];
        const ResultsetColumnDef& def = resultStore->getColumnDef(int(c));
        const int n = int(c + 1);
        if (node->type == ntVirtualOmitted)
        {
            // The input row shows the table's value, which the column keeps.
            if (state != RecordState::New && !selectByKey->IsNull(n))
            {
                def.fetch(*row, n, selectByKey, connectionConverter());
                row->setNull(c, false);
            }
            continue;
        }
        if (!record.getValue(node, valueText)
            || isNullInput(selectByKey->ColumnType(n), selectByKey->ColumnSubtype(n),
                           conversionOptions(node), valueText))
            continue;
        wxString failedType;
        try
        {
            // The values of a record that found its row were read, and warned about,
            // when they were compared.
            readInput(def, *row, valueText, node, state == RecordState::New);
            // ... and checked against the column's length.
            if (state == RecordState::New && selectByKey->ColumnType(n) == IBPP::sdString)
            {
                const std::string& bytes = row->getString(def.getListIndex());
                if (beyondColumnLength(valueText, bytes, selectByKey, n))
                    failedType = lengthTypeName(selectByKey, n);
            }
        }
        catch (const FRError&)
        {
            failedType
                = conversionTypeName(selectByKey->ColumnType(n), selectByKey->ColumnScale(n));
        }
        if (!failedType.empty())
        {
            askInvalidValue(node, valueText, failedType, RecordErrorKind::invalidValue);
            row.reset();
            return false;
        }
        row->setNull(c, false);
    }
    return true;
}

bool CompareRecordProcessor::addResult(RecordState state, InputRecord& record,
                                       const BitVector* differs, const BitVector* ignored)
{
    // Both rows are made before anything is filed, so that a record that fails here
    // leaves no row behind.
    std::unique_ptr<DataGridRowBuffer> inputRow, tableRow;
    if (wants(state))
    {
        if (!buildInputRow(state, record, differs, ignored, inputRow))
            return false;
        if (state == RecordState::Different)
        {
            BitVector tableDiffers(differs ? *differs : BitVector());
            tableDiffers.set(0, false);
            tableRow = resultStore->makeRowFromStatement(selectByKey, connectionConverter(), state,
                                                         tableDiffers,
                                                         ignored ? *ignored : BitVector());
        }
    }
    if (inputRow)
        resultStore->addRow(std::move(inputRow));
    if (tableRow)
        resultStore->addRow(std::move(tableRow));
    return true;
}

void CompareRecordProcessor::registerKey(InputRecord& record)
{
    DataGridRowBuffer& scratch = inputScratch();
    keyPath.clear();
    for (int position : keyPositions)
    {
        const NodeData* node = columns[size_t(position)];
        if (!record.getValue(node, valueText)
            || isNullInput(selectByKey->ColumnType(position + 1),
                           selectByKey->ColumnSubtype(position + 1), conversionOptions(node),
                           valueText))
        {
            keyPath.emplace_back();
            continue;
        }
        const ResultsetColumnDef& def = resultStore->getColumnDef(position);
        try
        {
            // Through the column definition, so that the input's 007 of an integer key
            // is entered as 7, as the table's 7 is read.
            def.fromText(scratch, valueText, node);
            keyPath.push_back(def.toText(scratch));
        }
        catch (const FRError&)
        {
            // No table row can hold such a key.
            keyPath.push_back(valueText);
        }
    }
    keyIndex.add(keyPath);
}

void CompareRecordProcessor::readKeyPath(const IBPP::Statement& statement, MapIndex::KeyPath& path)
{
    DataGridRowBuffer& scratch = tableScratch();
    path.clear();
    for (int position : keyPositions)
    {
        const int n = position + 1;
        if (statement->IsNull(n))
        {
            path.emplace_back();
            continue;
        }
        const ResultsetColumnDef& def = resultStore->getColumnDef(position);
        def.fetch(scratch, n, statement, connectionConverter());
        path.push_back(def.toText(scratch));
    }
}

void CompareRecordProcessor::findMissingRecords(Progress& progress)
{
    if (!selectAll)
        return;
    selectAll->Execute();
    int n = 0;
    while (selectAll->Fetch())
    {
        if (n % scanMessageInterval == 0)
        {
            const wxString message
                = wxString::Format(_("Reading all records from %s: %d"), table, n + 1);
            if (!progress.step(n == 0 ? 0 : scanMessageInterval, message))
                throw StopImportException(_("Loading cancelled"));
        }
        ++n;
        readKeyPath(selectAll, keyPath);
        if (!keyIndex.contains(keyPath))
            resultStore->addRowFromStatement(selectAll, connectionConverter(),
                                             RecordState::NotInInputFile);
    }
}
