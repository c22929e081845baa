/*
 * Keeps columns free of duplicates, using added for lookups.
 */
#include "engine/RecordProcessor.h"

RecordProcessor::~RecordProcessor() = default;

void RecordProcessor::addColumn(NodeData* node)
{
    if (added.insert(node).second)
        columns.push_back(node);
}
