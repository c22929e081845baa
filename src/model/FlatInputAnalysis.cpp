/*
 * Builds the analysis tree of a CSV or fixed-width input: a root, a node for the file's record
 * and, under it, one node per column that samples its field in every data record. The first record
 * fixes the columns, named from it when the settings say it holds names; wider records add made-up
 * columns. analyseColumnAgain reads the file again to recompute one column's statistics. Both read
 * through readDataRecords, which moves a progress gauge by byte position and gives up when the
 * gauge refuses to move.
 */
#include "model/FlatInputAnalysis.h"

#include "engine/Progress.h"
#include "model/CSV.h"
#include "model/FlatFile.h"
#include "model/MessageHandler.h"
#include "model/NodeData.h"
#include "model/ProjectReaders.h"
#include "model/ProjectSettings.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include <unordered_set>
#include <vector>

namespace
{
// Makes name unique among the names used so far ("Price", "Price #2", "Price #3"...)
// and records it as used.
wxString uniqueName(const wxString& name, std::unordered_set<wxString>& used)
{
    wxString unique = name;
    // Each try is the proposed name with the next number, not the previous try with another
    // suffix, so suffixes never pile up.
    for (int n = 2; used.count(unique); ++n)
        unique = wxString::Format(_("%s #%d"), name, n);
    used.insert(unique);
    return unique;
}
} // namespace

bool& hideInconsistentLinesWarning()
{
    // One flag for the whole process: dismissing the warning silences it in every later analysis
    // too.
    static bool hide = false;
    return hide;
}

template <typename Take>
bool FlatInputAnalysis::readDataRecords(FileLoader& reader, FileLoader::Record& record,
                                        const wxString& fileName, Take take)
{
    std::unique_ptr<Progress> progress =
        openProgress(_("Loading and Analyzing input file"), _("Loading data from ") + fileName);
    ScaledProgress gauge(*progress, reader.getFileSize());
    do
    {
        // take first runs on the record the caller has already read, so callers read one before
        // calling; the loop ends at the reader's end or failure, and only the gauge makes it
        // return false.
        take();
        if (!gauge.moveTo(reader.tell()))
            return false;
    } while (reader.readRecord(record));
    return true;
}

bool FlatInputAnalysis::analyzeFixedWidthInput(const wxString& path)
{
    // The reader opens the file of the input_file setting; path only names the nodes of the tree.
    return analyzeFlatInput(*openFixedWidthReader(settings, settings.getSetting("input_file")),
                            path);
}

bool FlatInputAnalysis::analyzeCsvInput(const wxString& path)
{
    return analyzeFlatInput(*openCsvReader(settings, path), path);
}

bool FlatInputAnalysis::analyzeFlatInput(FileLoader& reader, const wxString& path)
{
    if (!reader.isOpened())
    {
        showUnreadableFile(reader.getPath());
        return false;
    }
    FileLoader::Record record;
    // This record holds the names or, without them, fixes the first columns and is also the first
    // data record taken below.
    if (!reader.readRecord(record))
    {
        showWarning(_("Cannot load first line from input file."));
        return false;
    }

    const wxFileName file(path);
    const wxTreeItemId root = tree.AddRoot(_("CSV import"));
    NodeData* recordNode = new NodeData(file.GetName(), false, false, wxString(), wxString(),
                                        wxString(), wxString());
    const wxTreeItemId recordItem = appendNode(root, file.GetName(), recordNode);
    const StoredFieldOptions::Field* storedRecord = storedTopNode(file.GetName());

    // Column names go through one rule, whether they come from the header or are
    // made up for fields beyond it, so that no two columns share a name (a stored
    // project finds its columns again by name).
    std::vector<NodeData*> columns;
    std::unordered_set<wxString> usedNames;
    int columnNumber = 1;
    auto addColumn = [&](const wxString& proposed) {
        const wxString name = uniqueName(proposed, usedNames);
        const StoredFieldOptions::Field* stored;
        NodeData* node = createStoredNode(name, false, storedRecord, stored);
        appendNode(recordItem, name, node);
        columns.push_back(node);
        longestNodeName = std::max<uint32_t>(longestNodeName, uint32_t(name.length()));
        ++columnNumber;
    };
    // columnNumber counts the columns added so far, so a made-up name is Column followed by the
    // column's position from 1.
    auto madeUpName = [&]() { return wxString::Format(_("Column%d"), columnNumber); };

    const bool firstLineHasNames = settings.firstLineHasNames();
    longestNodeName = 0;
    for (const wxString& field : record)
    {
        // Names are trimmed; an empty name, or every name when the first line holds none, is
        // replaced by a made-up one.
        wxString name = firstLineHasNames ? wxString(field).Trim(true).Trim(false) : wxString();
        addColumn(name.empty() ? madeUpName() : name);
    }
    // With names, the next record is the first data record; a file that holds names alone is no
    // input.
    if (firstLineHasNames && !reader.readRecord(record))
    {
        showWarning(_("No data found in input file (only column names)"));
        return false;
    }

    const wxString noValue;
    int row = 0;
    return readDataRecords(reader, record, file.GetFullName(), [&] {
        ++row;
        // The record node gets an empty sample per row, so its count of samples follows the count
        // of rows.
        recordNode->addSample(noValue);
        if (record.size() != columns.size())
            warnInconsistentRow(row, record.size(), columns.size());
        // Rows with another count of fields warn, but the columns grow to the widest row; a
        // shorter row leaves the later columns without a sample.
        while (record.size() > columns.size())
            addColumn(madeUpName());
        for (size_t i = 0; i < record.size(); ++i)
            columns[i]->addSample(record[i]);
    });
}

bool FlatInputAnalysis::analyseColumnAgain(size_t field, NodeData& node)
{
    const wxString path = settings.getSetting("input_file");
    const std::unique_ptr<FileLoader> reader =
        settings.getSettingBool("formatCSV")
            ? std::unique_ptr<FileLoader>(openCsvReader(settings, path))
            : std::unique_ptr<FileLoader>(openFixedWidthReader(settings, path));
    if (!reader->isOpened())
    {
        showUnreadableFile(reader->getPath());
        return false;
    }
    FileLoader::Record record;
    // The names line is skipped as in the analysis, so the samples start at the same record.
    if (!reader->readRecord(record) || (settings.firstLineHasNames() && !reader->readRecord(record)))
        return false;
    // A fresh node with the column's settings collects the samples; node gets their statistics
    // only when the whole file was read.
    NodeData again(node.name, node.treatEmptyAsNull, node.trim, node.dateFormat, node.timeFormat,
                   node.timestampFormat, node.decimalSeparator);
    // A record too short for the field gives it no value, as in the analysis.
    if (!readDataRecords(*reader, record, wxFileName(path).GetFullName(), [&] {
            if (field < record.size())
                again.addSample(record[field]);
        }))
        return false;
    node.takeStatistics(again);
    return true;
}

void FlatInputAnalysis::warnInconsistentRow(int row, size_t values, size_t columns) const
{
    bool& hide = hideInconsistentLinesWarning();
    if (hide)
        return;
    // A true result means the user chose not to see the warning again; the shared flag then
    // silences it for every later row.
    if (messageHandler().showDismissible(
            _("Inconsistent lines"),
            wxString::Format(_("Row %d contains %d values, while previous rows had %d values."),
                             row, int(values), int(columns)),
            _("Do not show this warning again"), messageParent))
        hide = true;
}
