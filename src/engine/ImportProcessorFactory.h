#pragma once

#include "engine/ImportRecordProcessor.h"
#include "engine/ProcessorFactory.h"

// Makes the import processors of a run, each a copy of the prototype built from the
// run's options (no columns, nothing prepared).
class ImportProcessorFactory : public ProcessorFactory
{
public:
    explicit ImportProcessorFactory(const ImportRecordProcessor& prototype) : prototype(prototype) {}

    RecordProcessor* create(NodeData* recordNode) override;

private:
    ImportRecordProcessor prototype;
};
