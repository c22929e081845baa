/*
 * Every processor is a new copy of the prototype, whatever the node.
 */
#include "engine/ImportProcessorFactory.h"

RecordProcessor* ImportProcessorFactory::create(NodeData*)
{
    return new ImportRecordProcessor(prototype);
}
