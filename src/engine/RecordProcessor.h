#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <wx/string.h>

class InputRecord;
class NodeData;

// Writes or compares the records of one mapped table node. A run makes one per table
// node, gives it the node's mapped leaf children as columns, prepares it for the table
// and then hands it every record of the node.
class RecordProcessor
{
public:
    RecordProcessor() = default;
    RecordProcessor(const RecordProcessor&) = default;
    RecordProcessor& operator=(const RecordProcessor&) = default;
    virtual ~RecordProcessor();

    // Builds and prepares the statements for the table; may throw StopImportException
    // or a database exception.
    virtual void prepare(const wxString& table) = 0;
    // True when the record counts as imported (or compared).
    virtual bool process(InputRecord& record) = 0;
    // Appends a column node unless it is already there.
    virtual void addColumn(NodeData* node);

    int32_t columnCount() const { return int32_t(columns.size()); }
    const std::vector<NodeData*>& getColumns() const { return columns; }

protected:
    // In the order they were added (the tree order of the record node's children).
    std::vector<NodeData*> columns;

private:
    // The same nodes, so that adding one is not a search of all before it.
    std::unordered_set<const NodeData*> added;
};
