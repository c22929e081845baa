/*
 * Gives each record node a copy of the prototype processor that writes to the node's store in the
 * shared map; the store is made on the first create and deleted on release.
 */
#include "engine/CompareProcessorFactory.h"

CompareProcessorFactory::CompareProcessorFactory(const CompareRecordProcessor& prototype,
                                                 ResultStoreMap* stores)
    : prototype(prototype), stores(stores)
{
}

RecordProcessor* CompareProcessorFactory::create(NodeData* recordNode)
{
    // operator[] adds a null entry for a node it has not seen, so the store is made once and a
    // later create for the same node reuses it.
    GridRowStore*& store = (*stores)[recordNode];
    if (!store)
        store = new GridRowStore();
    auto* processor = new CompareRecordProcessor(prototype);
    processor->setResultStore(store);
    return processor;
}

void CompareProcessorFactory::release(NodeData* recordNode)
{
    auto found = stores->find(recordNode);
    if (found == stores->end())
        return;
    delete found->second;
    stores->erase(found);
}
