#pragma once

#include "database/GridRowStore.h"
#include "engine/CompareRecordProcessor.h"
#include "engine/ProcessorFactory.h"

// Makes the compare processor of each record node of a comparison, and the row store
// that receives its rows in the data comparer window's map of stores.
class CompareProcessorFactory : public ProcessorFactory
{
public:
    // stores: the comparer window's map; it and its stores belong to the window, this
    // factory only adds and removes entries.
    CompareProcessorFactory(const CompareRecordProcessor& prototype, ResultStoreMap* stores);

    // A copy of the prototype writing to the node's store, which is made when the map
    // has none for the node yet.
    RecordProcessor* create(NodeData* recordNode) override;
    // Destroys the node's store and removes it from the map.
    void release(NodeData* recordNode) override;

private:
    CompareRecordProcessor prototype;
    ResultStoreMap* stores;
};
