/*
 * Holds one record's texts by node, keeping the first entry for each node and refusing a second
 * value for a database column already filled. Lookups resolve links and virtual nodes, then search
 * this record and its ancestors.
 */
#include "engine/InputRecord.h"

#include <wx/intl.h>

#include "engine/StopImportException.h"
#include "model/NodeData.h"

InputRecord::InputRecord(const InputRecord* parent) : parent(parent)
{
}

void InputRecord::setValue(const NodeData* node, wxString text)
{
    // The check runs before addEntry, so repeating a mapped node throws, while a repeated unmapped
    // node is silently dropped.
    if (!node->dbName.empty() && !columns.insert(&node->dbName).second)
    {
        throw StopImportException(
            wxString::Format(_("Same column mapped twice (%s)."), node->dbName));
    }
    addEntry(node, std::move(text));
}

void InputRecord::setRecordNodeValue(const NodeData* node, wxString text)
{
    if (addEntry(node, std::move(text)))
        recordNode = node;
}

bool InputRecord::addEntry(const NodeData* node, wxString&& text)
{
    if (!positions.emplace(node, values.size()).second)
        return false;
    values.emplace_back(node, std::move(text));
    return true;
}

bool InputRecord::getValue(const NodeData* node, wxString& text) const
{
    // A link answers for the end of its chain of masters; a broken or circular chain
    // has no value.
    const NodeData* source = node->type == ntMasterLink ? node->linkTarget() : node;
    if (!source)
        return false;
    switch (source->type)
    {
    case ntVirtualNull:
    case ntVirtualOmitted:
        return false;
    case ntVirtualValue:
        text = source->virtualValue;
        return true;
    default:
        break;
    }
    // The nearest record wins: a value set here hides the same node's value in any parent.
    for (const InputRecord* record = this; record; record = record->parent)
    {
        auto it = record->positions.find(source);
        if (it != record->positions.end())
        {
            text = record->values[it->second].second;
            return true;
        }
    }
    return false;
}
