#pragma once

#include <string>
#include <vector>

#include "database/ColumnTypeNames.h"
#include "engine/RecordProcessor.h"
#include "ibpp.h"

// Writes the records of one table: a prepared INSERT, a prepared UPDATE by primary key,
// or both (an INSERT that hits an existing key then updates the row; a successful INSERT
// ends the record). Every record-level problem goes to the record prompt.
class ImportRecordProcessor : public RecordProcessor
{
public:
    // insert: "Ins&ert new records"; update: "&Update existing records";
    // reportErrors: "Repor&t errors" (prompt for database failures, duplicate keys and
    // missing rows).
    ImportRecordProcessor(bool insert, bool update, bool reportErrors);
    // Shares the prepared statements of other.
    ImportRecordProcessor(const ImportRecordProcessor& other);
    ~ImportRecordProcessor() override;

    // Builds and prepares the statements on the run's transaction. Throws
    // StopImportException when updates are wanted and no key column is mapped.
    void prepare(const wxString& table) override;
    bool process(InputRecord& record) override;

    // Binds every parameter; false when the user chose to skip the record. counter is
    // the position of the column being bound (0 once all are bound).
    bool setParameters(InputRecord& record, int32_t& counter);
    // Runs the statements; false when the record is not imported.
    bool execute(InputRecord& record);

    // The statement texts made by prepare (empty for a statement not wanted).
    const std::string& getInsertSql() const { return insertSql; }
    const std::string& getUpdateSql() const { return updateSql; }

    // The table given to prepare.
    const wxString& getTable() const { return table; }
    // Records whose UPDATE (updates without inserts) changed no row: they count as
    // imported, yet nothing of them was written. Counted whether or not the user was
    // asked about them.
    int32_t getRecordsNotFound() const { return recordsNotFound; }

private:
    // One column that takes part in the statements, with its parameter numbers.
    struct Parameter
    {
        NodeData* node;
        int valueIndex;   // INSERT value and UPDATE SET parameter
        int whereIndex;   // UPDATE WHERE parameter of a key column, else 0
    };

    // Binds NULL to every parameter of the column.
    void setNull(const Parameter& p);

    IBPP::Statement insertStatement;
    IBPP::Statement updateStatement;
    bool insert;
    bool update;
    bool reportErrors;
    std::vector<Parameter> parameters;
    std::string insertSql;
    std::string updateSql;
    wxString table;
    int32_t recordsNotFound = 0;
    wxString valueText;  // reused for every value, to spare an allocation each
    wxString typeName;
    ColumnTypeNames typeNames;  // of the table, for the prompt of a value refused
};
