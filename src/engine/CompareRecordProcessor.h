#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "database/ColumnTypeNames.h"
#include "database/DataGridRowBuffer.h"
#include "engine/MapIndex.h"
#include "engine/RecordProcessor.h"
#include "ibpp.h"

class GridRowStore;
class Progress;
class ResultsetColumnDef;

// Compares the records of one table node with the table: looks each record's row up
// by its primary key, compares the mapped columns value by value and files the record
// in the table's row store as New, Identical or Different. After the last record an
// optional scan of the whole table adds the rows whose key no record had
// (NotInInputFile). Writes nothing to the database.
class CompareRecordProcessor : public RecordProcessor
{
public:
    // The four compare check boxes of the run: which states the store keeps.
    CompareRecordProcessor(bool identical, bool different, bool notInDatabase,
                           bool missingFromInput);
    // Copies the columns, the store, the states and the table; shares the statements;
    // the key index is copied (a processor made from the factory's prototype starts
    // with an empty one).
    CompareRecordProcessor(const CompareRecordProcessor& other);
    CompareRecordProcessor& operator=(const CompareRecordProcessor&) = delete;
    ~CompareRecordProcessor() override;

    // The store that receives the rows; not owned. Set before prepare.
    void setResultStore(GridRowStore* store) { resultStore = store; }

    // Prepares the SELECT by key (and, for the scan, of all rows) and builds the store's
    // columns. Throws StopImportException when no key column is mapped.
    void prepare(const wxString& table) override;
    // True when the record was compared.
    bool process(InputRecord& record) override;

    bool wants(RecordState state) const { return (stateMask & stateBit(state)) != 0; }
    uint8_t getStateMask() const { return stateMask; }

    // Binds the key values to the WHERE parameters; false (after the prompt) when a
    // key value does not convert.
    bool setKeyParameters(InputRecord& record);
    // Compares a text with column p (from 1) of the row found. False, with the type name
    // in errorText, when the text does not convert for the comparison. The text is
    // trimmed in place where the rules trim it.
    bool compareColumn(const NodeData* node, wxString& text, int p, bool& equal,
                       wxString& errorText);
    // Files the record under state (New, Identical or Different) when that state is
    // kept. False (after the prompt) when a value of a new record does not convert: the
    // record is then not compared.
    bool addResult(RecordState state, InputRecord& record, const BitVector* differs,
                   const BitVector* ignored);
    // Enters the record's key, read from its own texts, into the key index.
    void registerKey(InputRecord& record);

    // The scan: adds every table row whose key the index does not hold, reporting to
    // progress; Cancel throws StopImportException "Loading cancelled".
    void findMissingRecords(Progress& progress);

    const MapIndex& getKeyIndex() const { return keyIndex; }
    const std::string& getSelectSql() const { return selectSql; }

private:
    // How much process knows of the table rows a record's key names.
    enum class KeyRows
    {
        none,   // the key is not read, or its rows not looked up
        first,  // the first row found is entered for the scan; more may follow
        all     // every row is entered (or none has the key)
    };
    // Enter the key of the statement's current row, and of every further row the key
    // found, for the scan (when it is wanted); the latter returns how many rows followed.
    void enterKeyOfRow(const IBPP::Statement& statement);
    int enterKeysOfOtherRows();
    // A record failed before all its rows were entered: enters what can still be found,
    // and counts the record as one whose rows are not known.
    void enterWhatIsKnownOfKey(InputRecord& record, KeyRows known);
    // Tells the store, when the scan is wanted, of a record whose rows are not known.
    void countRecordOfUnknownRows();
    // The key path of the statement's current row, read through the store's column
    // definitions, the same way for the records that found their row as for the scan.
    void readKeyPath(const IBPP::Statement& statement, MapIndex::KeyPath& path);
    // Builds the stored row of a record from its texts; false after the prompt when a
    // value does not convert.
    bool buildInputRow(RecordState state, InputRecord& record, const BitVector* differs,
                       const BitVector* ignored, std::unique_ptr<DataGridRowBuffer>& row);
    // Reads an input value into a row through its column, as an import reads it (throws
    // FRError when it does not convert); with warn, a number whose decimals the column
    // drops is warned about first, as an import warns before it binds one.
    void readInput(const ResultsetColumnDef& def, DataGridRowBuffer& row, const wxString& text,
                   const NodeData* node, bool warn);
    // Prompts for a value that does not convert; the record is then skipped.
    void askInvalidValue(const NodeData* node, const wxString& text, const wxString& typeName,
                         const wxString& kind);
    // Scratch rows for converting and fetching single values.
    DataGridRowBuffer& inputScratch();
    DataGridRowBuffer& tableScratch();

    GridRowStore* resultStore = nullptr;
    uint8_t stateMask;
    IBPP::Statement selectByKey;
    wxString table;
    IBPP::Statement selectAll;
    MapIndex keyIndex;

    std::string selectSql;
    std::vector<int> keyPositions;  // 0-based positions of the key columns
    std::unique_ptr<DataGridRowBuffer> inputScratchRow;
    std::unique_ptr<DataGridRowBuffer> tableScratchRow;
    MapIndex::KeyPath keyPath;
    wxString valueText;
    std::string narrowText;
    std::string tableText;
    ColumnTypeNames typeNames;  // of the table, for the prompt of a value refused
};
