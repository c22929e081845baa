#pragma once

#include "engine/RecordProcessor.h"

#include <map>
#include <memory>

class NodeData;

// The processors of one run: one per mapped record node of the input tree that has
// mapped columns, owned by the map. The record loops hand each record of a node to
// the node's processor; a node without one is read but not processed.
using ProcessorMap = std::map<const NodeData*, std::unique_ptr<RecordProcessor>>;

// The processor of node in the map, or null.
inline RecordProcessor* findProcessor(const ProcessorMap& processors, const NodeData* node)
{
    auto found = processors.find(node);
    return found == processors.end() ? nullptr : found->second.get();
}
