#pragma once

#include "engine/ProcessorMap.h"

#include <wx/treebase.h>

#include <cstdint>
#include <memory>

class InputRecord;
class NodeData;
class Progress;
class wxTreeCtrl;
class wxXmlNode;

// The record loop of an XML run: walks the parsed document along the input tree.
// Every element that the tree shows as a record node (a node with children) becomes
// an InputRecord holding the element's text, its attributes and the texts of its
// leaf child elements (an element's text is all of its text and CDATA: xmlElementText);
// records nested in it follow, with it as their parent record. An element is matched
// to every child node of its name (elements never match attribute nodes), so a leaf
// copy of a record element is filled as a column of the enclosing record. Elements the
// tree does not know are skipped with their subtree.
// A record is processed before the records nested in it; every record element moves
// the progress, processed or skipped, and a Cancel throws StopImportException with
// an empty message. Whatever a processor or a record throws passes through.
class XmlRecordLoop
{
public:
    XmlRecordLoop(const wxTreeCtrl& tree, const ProcessorMap& processors, Progress* progress);
    ~XmlRecordLoop();

    XmlRecordLoop(const XmlRecordLoop&) = delete;
    XmlRecordLoop& operator=(const XmlRecordLoop&) = delete;

    // Walks the sibling list that starts at first (null: nothing) against the
    // children of item. Record mode (leafMode false) makes records of the elements
    // that match record nodes, with record as their parent (may be null); leaf mode
    // stores the texts of elements that match leaf nodes in record. Returns the
    // number of records handled successfully in this subtree.
    int32_t walk(const wxXmlNode* first, const wxTreeItemId& item, InputRecord* record,
                 bool leafMode);

    // Stores the values of element's attributes in record, each for the attribute
    // nodes of its name among item's children (mapped or not).
    void fillFromAttributes(const wxXmlNode* element, const wxTreeItemId& item,
                            InputRecord& record);

    // The record elements walked so far whose record node has a processor, handled
    // or not.
    int32_t recordsRead() const { return read; }

private:
    // Fills own (the record of element, for the record node node at item) with the
    // element's text, attributes and leaf values, hands it to its processor and moves
    // the progress. True when the processor handled it.
    bool readRecord(const wxXmlNode* element, const wxTreeItemId& item, const NodeData* node,
                    InputRecord& own);

    struct ChildIndex;
    // The children of item by name, built at the first visit of the item.
    const ChildIndex& childrenOf(const wxTreeItemId& item);

    struct Cache;
    const wxTreeCtrl& tree;
    const ProcessorMap& processors;
    Progress* progress;
    std::unique_ptr<Cache> cache;
    int32_t read = 0;
};

// Runs the record loop over the document's root element from the input tree's root
// (an empty tree or document gives 0); the entry point of an XML run. When read is
// given it receives the loop's recordsRead.
int32_t importXmlRecords(const wxXmlNode* rootElement, const wxTreeCtrl& tree,
                         const ProcessorMap& processors, Progress* progress,
                         int32_t* read = nullptr);

// Stores the values of element's attributes (element may be null) in record for the
// attribute nodes of the same name among item's children.
void fillRecordFromAttributes(const wxXmlNode* element, const wxTreeItemId& item,
                              InputRecord& record, const wxTreeCtrl& tree);
