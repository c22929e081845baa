#include "engine/FlatRecordLoop.h"

#include "engine/InputRecord.h"
#include "engine/Progress.h"
#include "engine/StopImportException.h"
#include "model/CSV.h"
#include "model/InputRefusal.h"
#include "model/FlatFile.h"
#include "model/NodeData.h"
#include "model/ProjectReaders.h"
#include "model/ProjectSettings.h"

#include <wx/intl.h>
#include <wx/treectrl.h>

#include <utility>
#include <vector>

namespace
{
// The record node of a flat file: the first child of the root; null when the tree
// is empty.
wxTreeItemId firstTableItem(const wxTreeCtrl& tree)
{
    const wxTreeItemId root = tree.GetRootItem();
    if (!root.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    return tree.GetFirstChild(root, cookie);
}

// The mapped children of the record node with the field position each one takes:
// the position counts every child, mapped or not.
std::vector<std::pair<size_t, const NodeData*>> mappedFields(const wxTreeCtrl& tree,
                                                             const wxTreeItemId& table)
{
    std::vector<std::pair<size_t, const NodeData*>> fields;
    wxTreeItemIdValue cookie;
    size_t position = 0;
    for (wxTreeItemId child = tree.GetFirstChild(table, cookie); child.IsOk();
         child = tree.GetNextChild(table, cookie), ++position)
    {
        const NodeData* node = nodeDataOf(tree, child);
        if (node && !node->dbName.empty())
            fields.emplace_back(position, node);
    }
    return fields;
}
} // namespace

int32_t importFixedWidthFile(const wxTreeCtrl& tree, const ProjectSettings& settings,
                             const ProcessorMap& processors, Progress* progress,
                             wxString* stoppedBy, int32_t* read)
{
    return importFlatRecords(*openFixedWidthReader(settings, settings.getSetting("input_file")),
                             tree, settings, processors, progress, stoppedBy, read);
}

int32_t importCsvFile(const wxTreeCtrl& tree, const ProjectSettings& settings,
                      const ProcessorMap& processors, Progress* progress,
                      wxString* stoppedBy, int32_t* read)
{
    return importFlatRecords(*openCsvReader(settings, settings.getSetting("input_file")), tree,
                             settings, processors, progress, stoppedBy, read);
}

int32_t importFlatRecords(FileLoader& reader, const wxTreeCtrl& tree,
                          const ProjectSettings& settings, const ProcessorMap& processors,
                          Progress* progress, wxString* stoppedBy, int32_t* read)
{
    if (stoppedBy)
        stoppedBy->clear();
    if (read)
        *read = 0;
    // The file was there when the project was applied; one that has gone since (or
    // turned into something other than a file) is no file read to its end.
    if (!reader.isOpened())
    {
        if (stoppedBy)
        {
            *stoppedBy = unreadableInputReason(reader.getPath());
            if (stoppedBy->empty())
                *stoppedBy = wxString::Format(_("The file \"%s\" cannot be opened."), reader.getPath());
        }
        return 0;
    }
    const wxTreeItemId table = firstTableItem(tree);
    const NodeData* tableNode = nodeDataOf(tree, table);
    if (!tableNode || tableNode->dbName.empty())
        return 0;
    // Without a processor no record could count: reading the file would only cost time.
    RecordProcessor* processor = findProcessor(processors, tableNode);
    if (!processor)
        return 0;

    // Tells what stopped the reading early, however the loop ends.
    auto noteStop = [&] {
        if (stoppedBy && reader.hasFailed())
            *stoppedBy = reader.describeFailure();
    };
    FileLoader::Record fields;
    if (settings.firstLineHasNames() && !reader.readRecord(fields))
    {
        noteStop();
        return 0;
    }

    const auto columns = mappedFields(tree, table);
    const wxString stepText =
        wxString::Format(_("Importing file into table: %s"), tableNode->dbName);
    int32_t count = 0;
    int32_t records = 0;
    while (reader.readRecord(fields))
    {
        ++records;
        InputRecord record;
        for (const auto& column : columns)
        {
            if (column.first < fields.size())
                record.setValue(column.second, fields[column.first]);
        }
        if (processor->process(record))
            ++count;
        if (progress && !progress->step(1, stepText))
            throw StopImportException();
    }
    noteStop();
    if (read)
        *read = records;
    return count;
}
