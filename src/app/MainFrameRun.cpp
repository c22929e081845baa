// The run of the main window: the checks before a run, the run options and the import
// or comparison of every input record in one transaction.
#include "app/MainFrame.h"

#include <map>

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/utils.h>

#include "app/ColumnItemIndex.h"
#include "app/SignalShutdown.h"
#include "comparer/CompareDialog.h"
#include "database/DatabaseConnection.h"
#include "database/FRError.h"
#include "database/TableColumn.h"
#include "database/TransactionScope.h"
#include "engine/CompareProcessorFactory.h"
#include "engine/ImportOptionsDialog.h"
#include "engine/ImportProcessorFactory.h"
#include "engine/Progress.h"
#include "engine/RecordDialog.h"
#include "engine/StopImportException.h"
#include "model/NodeData.h"
#include "model/ProjectFile.h"

namespace
{
// Keeps the main frame from taking input while a run holds its nodes and its
// transaction: no second run, no edit of the trees, no close.
class RunningGuard
{
public:
    RunningGuard(wxWindow& frame, bool& running) : frame(frame), running(running)
    {
        running = true;
        wasEnabled = frame.IsEnabled();
        frame.Disable();
    }
    ~RunningGuard()
    {
        running = false;
        if (wasEnabled)
            frame.Enable();
    }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    wxWindow& frame;
    bool& running;
    bool wasEnabled = true;
};

// Whether a CHAR or VARCHAR column is shorter than the longest value of node as the run
// stores it: trimmed where the node trims, counted as the engine counts it for that
// column through the connection (characters, or the bytes the connection sends).
bool tooShortFor(const TableColumn& column, const NodeData& node)
{
    const TextColumnRule rule = column.textRule(
        DatabaseConnection::getInstance().getConnectionCharset().getName());
    return node.storedLength(rule) > column.holds(rule);
}
} // namespace

RunDialogs& MainFrame::getRunDialogs()
{
    if (!runDialogs)
        runDialogs = std::make_unique<RunDialogs>();
    return *runDialogs;
}

void MainFrame::setRunDialogs(std::unique_ptr<RunDialogs> dialogs)
{
    runDialogs = std::move(dialogs);
}

wxString MainFrame::checkMappings(const wxTreeItemId& parent, const wxTreeItemId& tableItem)
{
    // Column name -> the first value node mapped to it; only siblings compete.
    std::map<wxString, wxString> mapped;
    const ColumnItemIndex columns(*databaseTree, tableItem);
    wxString result;
    const NodeData* parentNode = getNodeData(parent);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(parent, cookie); child.IsOk();
         child = inputTree->GetNextChild(parent, cookie))
    {
        const NodeData* node = getNodeData(child);
        const wxString dbName = node ? node->dbName : wxString();
        const bool isRecordNode = inputTree->ItemHasChildren(child);
        wxTreeItemId childTable;
        // A nested record node names a table, not a column of this one: it never
        // competes with the value nodes.
        if (!isRecordNode && !dbName.empty() && tableItem.IsOk())
        {
            const auto found = mapped.find(dbName);
            if (found != mapped.end())
            {
                const wxString column = parentNode ? parentNode->dbName + "." + dbName : dbName;
                getRunDialogs().showDuplicateMapping(this, column, found->second, node->name);
                throw FRError(_("Double mapping"));
            }
            mapped.emplace(dbName, node->name);
            const TableColumn* column = getTableColumn(columns.find(dbName, true));
            if (column && column->length > 0 && tooShortFor(*column, *node))
                result += column->table + "." + column->column + "\r\n";
        }
        else if (isRecordNode && !dbName.empty())
        {
            childTable = findTableItem(dbName, true);
        }
        if (isRecordNode)
            result += checkMappings(child, childTable);
    }
    return result;
}

bool MainFrame::confirmTruncation()
{
    const wxTreeItemId root = inputTree->GetRootItem();
    if (!root.IsOk())
        return true;
    wxString columns;
    try
    {
        columns = checkMappings(root, wxTreeItemId());
    }
    catch (const FRError&)
    {
        return false;  // the duplicate has been shown
    }
    return columns.empty() || getRunDialogs().confirmTruncation(this, columns);
}

void MainFrame::OnRunDataImport(wxCommandEvent&)
{
    if (running)
        return;
    // The check of the columns' lengths goes by the figures of the file the run reads.
    if (!inputAnalysedAsItIs() || !confirmTruncation())
        return;
    ImportOptionsDialog options(this);
    if (options.ShowModal() != wxID_CANCEL)
        runImport(options, false);
}

int32_t MainFrame::createRecordProcessors(ProcessorMap& processors, ProcessorFactory& factory,
                                          const wxTreeItemId& parent,
                                          RecordProcessor* parentProcessor)
{
    int32_t total = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = inputTree->GetFirstChild(parent, cookie); child.IsOk();
         child = inputTree->GetNextChild(parent, cookie))
    {
        NodeData* node = getNodeData(child);
        if (!inputTree->ItemHasChildren(child))
        {
            if (node && !node->dbName.empty() && parentProcessor)
                parentProcessor->addColumn(node);
            continue;
        }
        std::unique_ptr<RecordProcessor> processor;
        if (node && !node->dbName.empty())
            processor.reset(factory.create(node));
        total += createRecordProcessors(processors, factory, child, processor.get());
        if (node)
            total += node->valueCount;
        if (!processor)
            continue;
        if (processor->columnCount() < 1)
        {
            factory.release(node);
            processor.reset();
            getRunDialogs().warnNoColumnsMapped(this, node->name, node->dbName);
            continue;
        }
        processor->prepare(node->dbName);
        processors[node] = std::move(processor);
    }
    return total;
}

bool MainFrame::runImport(ImportOptionsDialog& options, bool commitWithoutAsking)
{
    // Without an input tree (its analysis failed) there is nothing to run.
    if (running || !inputTree->GetRootItem().IsOk())
        return false;
    // The run maps the records by the tree, which must be of the file it reads.
    if (!inputAnalysedAsItIs())
        return false;
    resetRecordErrorAnswers();
    runCommitted = false;
    // Until the comparison's window shows: what the user does there is no longer the run.
    auto runInProgress = std::make_unique<SignalShutdown::RunInProgress>();
    // Outside the run's error handling: a failure here reaches the caller.
    settings.saveProject(lastProjectPath(), inputTree);

    RunningGuard guard(*this, running);
    RunDialogs& dialogs = getRunDialogs();
    // Declared in this order so that they go in the reverse one on every way out: the
    // processors before the transaction they use is ended, the comparer window (which
    // owns the stores the processors fill) last.
    std::unique_ptr<CompareDialog> compareDialog;
    try
    {
        // An XML run reads the file as it is now, not as it was when it was loaded;
        // a file that no longer loads has been reported, and nothing is read.
        if (settings.getSettingBool("formatXML") && !refreshXmlInput())
            return false;
        std::unique_ptr<Progress> progress = dialogs.createProgress(
            _("Importing records..."), _("Preparing the database transaction and statements..."),
            this);
        const bool quickImport = options.quickImportRadio->GetValue();
        std::unique_ptr<ProcessorFactory> factory;
        if (quickImport)
        {
            factory = std::make_unique<ImportProcessorFactory>(ImportRecordProcessor(
                options.insertCheck->GetValue(), options.updateCheck->GetValue(),
                options.reportErrorsCheck->GetValue()));
        }
        else
        {
            compareDialog = std::make_unique<CompareDialog>(this);
            factory = std::make_unique<CompareProcessorFactory>(
                CompareRecordProcessor(options.identicalCheck->GetValue(),
                                       options.differentCheck->GetValue(),
                                       options.notInDatabaseCheck->GetValue(),
                                       options.missingFromInputCheck->GetValue()),
                &compareDialog->getResultStores());
        }

        std::unique_ptr<TransactionScope> transaction;
        ProcessorMap processors;
        // The records this run read for the mapped record nodes, not those the analysis
        // counted (they only size the progress): the file may have changed since.
        int32_t expected = 0;
        int32_t imported = 0;
        wxString stoppedBy;  // what ended the reading of a flat file early
        try
        {
            // A comparison only reads.
            transaction = std::make_unique<TransactionScope>(
                DatabaseConnection::getInstance(), quickImport ? IBPP::amWrite : IBPP::amRead);
            const wxTreeItemId root = inputTree->GetRootItem();
            if (root.IsOk())
                progress->setTotal(createRecordProcessors(processors, *factory, root, nullptr));
            if (settings.getSettingBool("formatXML"))
                imported = importXmlRecords(processors, progress.get(), &expected);
            else if (settings.getSettingBool("formatCSV"))
                imported = importCsvFile(processors, progress.get(), &stoppedBy, &expected);
            else
                imported = importFixedWidthFile(processors, progress.get(), &stoppedBy, &expected);
            if (!stoppedBy.empty())
                stoppedBy = _("The input file was not read to its end:\n") + stoppedBy;
            // A comparison over part of the file would list the table partners of the
            // unread records as missing from it.
            if (!stoppedBy.empty() && !quickImport)
                throw StopImportException(stoppedBy);

            if (options.missingFromInputCheck->GetValue())
            {
                for (auto& entry : processors)
                {
                    if (auto* compare = dynamic_cast<CompareRecordProcessor*>(entry.second.get()))
                    {
                        std::unique_ptr<Progress> scanProgress = dialogs.createProgress(
                            _("Finding missing records"),
                            _("Reading all records from database table to find "), this);
                        compare->findMissingRecords(*scanProgress);
                    }
                }
            }
        }
        catch (const StopImportException& e)
        {
            if (!e.getMessage().empty())
                dialogs.showStopped(this, e.getMessage());
            factory.reset();
            processors.clear();
            if (transaction)
                transaction->rollback();
            return false;
        }
        for (const auto& entry : processors)
        {
            const auto* writer = dynamic_cast<const ImportRecordProcessor*>(entry.second.get());
            if (writer && writer->getRecordsNotFound() > 0)
                dialogs.noteRecordsNotFound(writer->getTable(), writer->getRecordsNotFound());
        }
        factory.reset();
        processors.clear();
        progress.reset();

        if (quickImport)
        {
            const bool complete = imported >= expected && stoppedBy.empty();
            bool commit = true;
            if (!stoppedBy.empty())
                commit = dialogs.confirmPartialRead(this, stoppedBy, imported);
            else if (imported < expected || !commitWithoutAsking)
                commit = dialogs.confirmCommit(this, imported, expected);
            if (commit)
            {
                // Once committed, a signal ends the program with the status the window's
                // close gives from then on.
                const SignalShutdown::RunCommit runsCommit(dialogs.exitStatusIfCommitted(complete));
                transaction->commit();
                runCommitted = true;
            }
            else
                transaction->rollback();
            return complete;
        }

        // The comparison wrote nothing; its rows (blob contents included) are read.
        transaction->commit();
        {
            wxBusyCursor busy;
            compareDialog->createResultPages();
        }
        runInProgress.reset();
        dialogs.showComparison(*compareDialog);
        return true;
    }
    catch (const IBPP::Exception& e)
    {
        // Everything of the run is released by now and its transaction rolled back,
        // so that nothing waits on the rows it touched. A signal, or the loss of the
        // display, has cancelled the call, most likely: the program ends without a box
        // to close.
        if (IBPP::NewCallsStopped())
            SignalShutdown::endProcess(SignalShutdown::caughtSignal(), true);
        compareDialog.reset();
        dialogs.showDatabaseError(e);
    }
    catch (const std::exception& e)
    {
        compareDialog.reset();
        dialogs.showUnexpectedError(e);
    }
    return false;
}
