#pragma once

class NodeData;
class RecordProcessor;

// Makes the record processor of each mapped table node of a run.
class ProcessorFactory
{
public:
    virtual ~ProcessorFactory();

    // A new processor for the record node, owned by the caller.
    virtual RecordProcessor* create(NodeData* recordNode) = 0;
    // The run dropped the processor made for the node (it had no column).
    virtual void release(NodeData* recordNode);
};
