#include "engine/ImportRecordProcessor.h"

#include <wx/intl.h>

#include "database/DatabaseConnection.h"
#include "database/TextConversion.h"
#include "engine/InputRecord.h"
#include "engine/RecordPrompt.h"
#include "engine/StopImportException.h"
#include "engine/ValueConversion.h"
#include "model/NodeData.h"

namespace
{
// SQLCODE of a duplicate value in a primary or unique key.
const int duplicateKeyCode = -803;
}

ImportRecordProcessor::ImportRecordProcessor(bool insert, bool update, bool reportErrors)
    : insert(insert), update(update), reportErrors(reportErrors)
{
}

ImportRecordProcessor::ImportRecordProcessor(const ImportRecordProcessor& other) = default;

ImportRecordProcessor::~ImportRecordProcessor()
{
    updateStatement.clear();
    insertStatement.clear();
}

void ImportRecordProcessor::prepare(const wxString& table)
{
    this->table = table;
    DatabaseConnection& db = DatabaseConnection::getInstance();
    if (insert)
        insertStatement = db.createStatement();
    if (update)
        updateStatement = db.createStatement();

    // Columns left out of the statements do not take a parameter; the key columns are
    // matched by the parameters after the SET list.
    parameters.clear();
    int valueCount = 0;
    for (NodeData* node : columns)
    {
        if (node->type != ntVirtualOmitted)
            parameters.push_back({node, ++valueCount, 0});
    }
    int keyCount = 0;
    for (Parameter& p : parameters)
    {
        if (p.node->isPrimaryKey())
            p.whereIndex = valueCount + ++keyCount;
    }

    const std::string tableName = toStdString(quoteName(table));
    std::string names, marks, sets, where;
    for (const Parameter& p : parameters)
    {
        const std::string column = toStdString(quoteName(p.node->dbName));
        const char* separator = p.valueIndex > 1 ? ", " : "";
        names += separator + column;
        marks += separator + std::string("?");
        sets += separator + column + " = ?";
        if (p.whereIndex)
            where += (p.whereIndex == valueCount + 1 ? " where " : " and ") + column + " = ?";
    }

    if (update && where.empty())
    {
        throw StopImportException(
            wxString::Format(_("Need primary key column(s) to update records in %s"), table));
    }
    insertSql.clear();
    updateSql.clear();
    if (insert)
    {
        insertSql = "INSERT INTO " + tableName + " (" + names + ") values (" + marks + ")";
        insertStatement->Prepare(insertSql);
    }
    if (update)
    {
        updateSql = "UPDATE " + tableName + " set " + sets + where;
        updateStatement->Prepare(updateSql);
    }
    // The key parameters of the UPDATE repeat columns of its SET list.
    std::vector<wxString> columnNames;
    for (const Parameter& p : parameters)
        columnNames.push_back(p.node->dbName);
    if (insert || update)
        requireConvertibleParameters(insert ? insertStatement : updateStatement, table, columnNames);
}

bool ImportRecordProcessor::process(InputRecord& record)
{
    int32_t counter = 0;
    try
    {
        return setParameters(record, counter) && execute(record);
    }
    catch (IBPP::Exception& e)
    {
        // The program is ending on a signal, which cancelled or refused the call: the
        // run ends here, and the record is not to blame.
        if (IBPP::NewCallsStopped())
            throw;
        if (reportErrors)
        {
            wxString message = _("Record cannot be imported\n\n");
            if (counter != 0)
                message += wxString::Format(_("Column #%d\n"), counter);
            message += diagnosticText(e.what());
            askRecordError(record, message, RecordErrorKind::recordFail, false, false);
        }
        return false;
    }
}

void ImportRecordProcessor::setNull(const Parameter& p)
{
    if (insert)
        insertStatement->SetNull(p.valueIndex);
    if (update)
    {
        updateStatement->SetNull(p.valueIndex);
        if (p.whereIndex)
            updateStatement->SetNull(p.whereIndex);
    }
}

bool ImportRecordProcessor::setParameters(InputRecord& record, int32_t& counter)
{
    BoundTable bindingTable{table, typeNames};
    for (const Parameter& p : parameters)
    {
        counter = p.valueIndex;
        if (!record.getValue(p.node, valueText))
        {
            setNull(p);
            continue;
        }
        // The same text goes to every parameter of the column; a warning about it is
        // shown once.
        bool bound = true;
        if (insert)
            bound = setParameterFromText(insertStatement, valueText, p.node, p.valueIndex, typeName,
                                         true, &bindingTable);
        if (bound && update)
        {
            bound = setParameterFromText(updateStatement, valueText, p.node, p.valueIndex,
                                         typeName, !insert, &bindingTable)
                    && (!p.whereIndex
                        || setParameterFromText(updateStatement, valueText, p.node, p.whereIndex,
                                                typeName, false));
        }
        if (bound)
            continue;

        // Only the failing column is shown. A key set to NULL finds no row to update and
        // makes no row worth inserting: it is skipped or stopped on, never set null.
        InputRecord failing;
        failing.setValue(p.node, valueText);
        const bool allowSetNull = !p.node->isPrimaryKey();
        const int answer = askRecordError(
            failing,
            wxString::Format(_("Cannot convert value to target datatype: %s."),
                             typeNames.forFailedValue(table, p.node->dbName, typeName)),
            RecordErrorKind::invalidValue, false, allowSetNull);
        if (answer != wxID_APPLY || !allowSetNull)
            return false;
        setNull(p);
    }
    counter = 0;
    return true;
}

bool ImportRecordProcessor::execute(InputRecord& record)
{
    if (insert)
    {
        try
        {
            insertStatement->Execute();
            // The row holds the record's values now; an UPDATE would change nothing.
            return true;
        }
        catch (IBPP::SQLException& e)
        {
            if (e.SqlCode() != duplicateKeyCode)
                throw;
            if (!update)
            {
                if (reportErrors)
                {
                    askRecordError(record,
                                   _("The record with this key already exists in the database\n"
                                     "(or some other unique key is violated)"),
                                   RecordErrorKind::recordExists, true, false);
                }
                return false;
            }
            updateStatement->Execute();
            // No row with this primary key: another unique key was violated.
            if (updateStatement->AffectedRows() == 0)
                throw;
            return true;
        }
    }
    if (update)
    {
        updateStatement->Execute();
        if (updateStatement->AffectedRows() == 0)
        {
            ++recordsNotFound;
            if (reportErrors)
                askRecordError(record, _("The following record does not exist in the database"),
                               RecordErrorKind::recordNotExists, false, false);
        }
    }
    return true;
}
