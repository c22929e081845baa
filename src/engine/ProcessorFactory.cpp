/*
 * Out-of-line destructor; the default release does nothing with the node.
 */
#include "engine/ProcessorFactory.h"

ProcessorFactory::~ProcessorFactory() = default;

void ProcessorFactory::release(NodeData*)
{
}
