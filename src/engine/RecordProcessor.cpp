#include "engine/RecordProcessor.h"

#include <algorithm>

RecordProcessor::~RecordProcessor() = default;

void RecordProcessor::addColumn(NodeData* node)
{
    if (std::find(columns.begin(), columns.end(), node) == columns.end())
        columns.push_back(node);
}
