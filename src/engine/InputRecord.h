#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include <wx/string.h>

class NodeData;

// One record during a run: the text of each input node met in the record, plus the
// record of the enclosing XML element for nested records. Processors read values by
// node; virtual columns and links to master columns are followed here.
class InputRecord
{
public:
    // The entries in the order they were set, which is the input's order of the
    // record's columns: how a user reads the record.
    using Values = std::vector<std::pair<const NodeData*, wxString>>;

    // parent: the enclosing record (not owned; must outlive this one), or null.
    explicit InputRecord(const InputRecord* parent = nullptr);

    // Stores the text of a value node. A second value for a database column already
    // filled in this record (the same node, or another node mapped to the same column)
    // throws StopImportException "Same column mapped twice (%s).". A second value for an
    // unmapped node is ignored. The text is stored as read (pass it with std::move
    // when it is not needed any more).
    void setValue(const NodeData* node, wxString text);

    // Stores the own text of a record node (an XML record element's text), which links
    // to master columns may read. Its mapped name is a table, so it never clashes with
    // the record's columns. A second text for the node is ignored.
    void setRecordNodeValue(const NodeData* node, wxString text);

    // The node's text in this record or, failing that, in the enclosing records. A
    // virtual column gives its fixed value or nothing; a link answers for its master.
    // False (text unchanged) when there is no value, which the processors take as NULL.
    bool getValue(const NodeData* node, wxString& text) const;

    // The record's own entries (the parents' are not included), in the order set.
    Values::const_iterator begin() const { return values.begin(); }
    Values::const_iterator end() const { return values.end(); }
    // Whether the entry of node is the own text of a record node (not a column value).
    bool isRecordNodeEntry(const NodeData* node) const { return node && node == recordNode; }

    const InputRecord* getParent() const { return parent; }

private:
    struct ByText
    {
        bool operator()(const wxString* a, const wxString* b) const { return *a < *b; }
    };

    // Stores the entry unless the node has one already; false when it had.
    bool addEntry(const NodeData* node, wxString&& text);

    const InputRecord* parent;
    Values values;
    std::map<const NodeData*, size_t> positions;  // of each node's entry in values
    // The mapped column names filled so far; they point into the nodes, which outlive
    // the record.
    std::set<const wxString*, ByText> columns;
    const NodeData* recordNode = nullptr;
};
