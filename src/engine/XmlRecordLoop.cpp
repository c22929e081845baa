/*
 * Walks a parsed XML document against the input tree, turning each element that matches a record
 * node into an InputRecord and handing it to that node's processor. In record mode, walk makes a
 * record for each matching element through readRecord and then walks the element's children as
 * nested records, with that record as their parent. readRecord fills the record by calling walk in
 * leaf mode, which copies matching leaf element texts into it, and by calling fillFromAttributes.
 * Both lookups use a per-item child index that is built once and cached for the loop's lifetime.
 * The read counter accumulates over the whole walk.
 */
#include "engine/XmlRecordLoop.h"

#include "engine/InputRecord.h"
#include "engine/Progress.h"
#include "engine/StopImportException.h"
#include "model/NodeData.h"
#include "model/XmlLoader.h"

#include <wx/intl.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>

#include <unordered_map>
#include <vector>

namespace
{
struct Child
{
    wxTreeItemId item;
    const NodeData* node;
    bool hasChildren;  // a record node; a leaf is a value node
};
} // namespace

// The children of one tree item that input can reach, by name, each list in tree
// order: elements match nodes that stand for elements and take values from the input
// (virtual columns and links never do), attributes match attribute nodes.
struct XmlRecordLoop::ChildIndex
{
    std::unordered_map<wxString, std::vector<Child>> elements;
    std::unordered_map<wxString, std::vector<const NodeData*>> attributes;
};

// One index per tree item, built when the walk first reaches the item, so that an
// element finds its nodes without scanning the item's children again.
struct XmlRecordLoop::Cache
{
    std::unordered_map<void*, ChildIndex> byItem;
};

XmlRecordLoop::XmlRecordLoop(const wxTreeCtrl& tree, const ProcessorMap& processors,
                             Progress* progress)
    : tree(tree), processors(processors), progress(progress), cache(std::make_unique<Cache>())
{
}

XmlRecordLoop::~XmlRecordLoop() = default;

const XmlRecordLoop::ChildIndex& XmlRecordLoop::childrenOf(const wxTreeItemId& item)
{
    // The index is keyed by the item's raw id. A later visit returns the stored index without
    // rescanning, so each item's children are read from the tree once per loop.
    auto inserted = cache->byItem.emplace(item.GetID(), ChildIndex());
    ChildIndex& index = inserted.first->second;
    if (!inserted.second)
        return index;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
    {
        const NodeData* node = nodeDataOf(tree, child);
        if (!node)
            continue;
        // An attribute node is indexed only as an attribute, whatever its type. Nodes that are
        // neither attributes nor input values are left out, so no element can reach them.
        if (node->xmlProperty)
            index.attributes[node->name].push_back(node);
        else if (node->type == ntInputValue)
            index.elements[node->name].push_back(
                Child{child, node, tree.GetChildrenCount(child, false) > 0});
    }
    return index;
}

int32_t XmlRecordLoop::walk(const wxXmlNode* first, const wxTreeItemId& item,
                            InputRecord* record, bool leafMode)
{
    if (!item.IsOk())
        return 0;
    // The index stays valid while deeper items are indexed: the map keeps its
    // elements in place when it grows.
    const ChildIndex& index = childrenOf(item);
    int32_t count = 0;
    for (const wxXmlNode* element = first; element; element = element->GetNext())
    {
        if (element->GetType() != wxXML_ELEMENT_NODE)
            continue;
        auto found = index.elements.find(element->GetName());
        if (found == index.elements.end())
            continue;
        for (const Child& child : found->second)
        {
            // An element matching a node's name is handled by both passes. Leaf nodes get its text
            // in leaf mode, but only when there is a record to hold it. Record nodes get a new
            // record in record mode.
            if (leafMode && !child.hasChildren && record)
                record->setValue(child.node, xmlElementText(*element));
            else if (!leafMode && child.hasChildren)
            {
                // own lives on the stack for as long as its subtree is walked, so the nested
                // records can refer to it as their parent.
                InputRecord own(record);
                if (readRecord(element, child.item, child.node, own))
                    ++count;
                // Nested records are counted whether or not their enclosing record was processed.
                count += walk(element->GetChildren(), child.item, &own, false);
            }
        }
    }
    return count;
}

bool XmlRecordLoop::readRecord(const wxXmlNode* element, const wxTreeItemId& item,
                               const NodeData* node, InputRecord& own)
{
    own.setRecordNodeValue(node, xmlElementText(*element));
    fillFromAttributes(element, item, own);
    // The leaf pass walks item's children, the same index that located this record node's leaves.
    walk(element->GetChildren(), item, &own, true);

    // A record node without a dbName has no processor. read is raised before process runs, so a
    // record whose processing fails or throws is still counted.
    RecordProcessor* processor = node->dbName.empty() ? nullptr : findProcessor(processors, node);
    if (processor)
        ++read;
    const bool processed = processor && processor->process(own);
    if (progress)
    {
        const wxString stepText = processed ? element->GetName() + " <-> " + node->dbName
                                            : _("Skipping: ") + element->GetName();
        // A false step means Cancel. The empty message ends the run without a box.
        if (!progress->step(1, stepText))
            throw StopImportException();
    }
    return processed;
}

void XmlRecordLoop::fillFromAttributes(const wxXmlNode* element, const wxTreeItemId& item,
                                       InputRecord& record)
{
    if (!element || !item.IsOk())
        return;
    const ChildIndex& index = childrenOf(item);
    if (index.attributes.empty())
        return;
    for (const wxXmlAttribute* attribute = element->GetAttributes(); attribute;
         attribute = attribute->GetNext())
    {
        auto found = index.attributes.find(attribute->GetName());
        if (found == index.attributes.end())
            continue;
        for (const NodeData* node : found->second)
            record.setValue(node, attribute->GetValue());
    }
}

int32_t importXmlRecords(const wxXmlNode* rootElement, const wxTreeCtrl& tree,
                         const ProcessorMap& processors, Progress* progress, int32_t* read)
{
    if (read)
        *read = 0;
    const wxTreeItemId root = tree.GetRootItem();
    // A null document or an empty tree returns 0 with read left at 0.
    if (!rootElement || !root.IsOk())
        return 0;
    XmlRecordLoop loop(tree, processors, progress);
    const int32_t imported = loop.walk(rootElement, root, nullptr, false);
    if (read)
        *read = loop.recordsRead();
    return imported;
}

void fillRecordFromAttributes(const wxXmlNode* element, const wxTreeItemId& item,
                              InputRecord& record, const wxTreeCtrl& tree)
{
    // Only fillFromAttributes runs here, so the loop needs no processors or progress. Each call
    // builds a fresh cache.
    static const ProcessorMap none;
    XmlRecordLoop loop(tree, none, nullptr);
    loop.fillFromAttributes(element, item, record);
}
