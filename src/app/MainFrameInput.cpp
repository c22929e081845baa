// The main frame's side of the input: analysis into the input tree and the record loops
// of a run, over the project's settings and the XML document kept since the last load.
#include "app/MainFrame.h"

#include "app/ProgressWindows.h"

#include "engine/FlatRecordLoop.h"
#include "engine/XmlRecordLoop.h"
#include "model/FlatInputAnalysis.h"
#include "model/InputRefusal.h"
#include "model/MessageHandler.h"
#include "model/NodeData.h"
#include "model/ProjectFile.h"
#include "model/StoredFieldOptions.h"
#include "model/XmlInputAnalysis.h"

#include <wx/intl.h>

#include <vector>

NodeData* MainFrame::createDefaultNode(const wxString& name) const
{
    return InputAnalysis(*inputTree, settings, const_cast<MainFrame*>(this)).createDefaultNode(name);
}

namespace
{
// How an input-tree item is found again in a tree analysed anew: the names (and kinds)
// of the nodes from below the root down to it.
struct NodeStep
{
    wxString name;
    bool xmlProperty;
    NodeType type;
};

std::vector<NodeStep> pathOf(const wxTreeCtrl& tree, wxTreeItemId item)
{
    std::vector<NodeStep> path;
    for (; item.IsOk() && item != tree.GetRootItem(); item = tree.GetItemParent(item))
        if (const NodeData* node = nodeDataOf(tree, item))
            path.insert(path.begin(), {node->name, node->xmlProperty, node->type});
    return path;
}

// The item at path in tree; null when the tree has no such node.
wxTreeItemId itemAt(const wxTreeCtrl& tree, const std::vector<NodeStep>& path)
{
    wxTreeItemId item = tree.GetRootItem();
    for (const NodeStep& step : path)
    {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = tree.GetFirstChild(item, cookie);
        for (; child.IsOk(); child = tree.GetNextChild(item, cookie))
        {
            const NodeData* node = nodeDataOf(tree, child);
            if (node && node->name == step.name && node->xmlProperty == step.xmlProperty
                && node->type == step.type)
                break;
        }
        if (!child.IsOk())
            return wxTreeItemId();
        item = child;
    }
    return item;
}

// Moves the items below source in from, with their data, to below target in to, in
// their order; the items left in from hold no data.
void moveItems(wxTreeCtrl& from, const wxTreeItemId& source, wxTreeCtrl& to,
               const wxTreeItemId& target)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = from.GetFirstChild(source, cookie); child.IsOk();
         child = from.GetNextChild(source, cookie))
    {
        wxTreeItemData* data = from.GetItemData(child);
        from.SetItemData(child, nullptr);
        moveItems(from, child, to, to.AppendItem(target, from.GetItemText(child), -1, -1, data));
    }
}

// A tree that is never shown, which an analysis is made into before it replaces the
// input tree's items; it goes, with whatever it still holds, when it goes out of scope.
class ScratchTree
{
public:
    explicit ScratchTree(wxWindow* parent) : tree(new wxTreeCtrl())
    {
        tree->Hide();
        tree->Create(parent, wxID_ANY);
    }
    ~ScratchTree() { tree->Destroy(); }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    wxTreeCtrl& get() { return *tree; }

private:
    wxTreeCtrl* tree;
};
} // namespace

bool MainFrame::analyzeInto(wxTreeCtrl& tree, const wxString& path, InputFormat format,
                            const StoredFieldOptions* stored)
{
    // Taken before the file is opened: a change made while it is read shows next time.
    const FileStamp stamp =
        FileStamp::of(format == InputFormat::fixedWidth
                          ? settings.getSetting("input_file") : path);
    bool ok = false;
    uint32_t longest = 0;
    if (format == InputFormat::xml)
    {
        XmlInputAnalysis analysis(tree, settings, this);
        analysis.setProgressFactory(progressWindows(this));
        analysis.setStoredFields(stored);
        ok = xmlInput.analyze(analysis, path);
        longest = analysis.getLongestNodeName();
    }
    else
    {
        FlatInputAnalysis analysis(tree, settings, this);
        analysis.setProgressFactory(progressWindows(this));
        analysis.setStoredFields(stored);
        ok = format == InputFormat::csv ? analysis.analyzeCsvInput(path)
                                                      : analysis.analyzeFixedWidthInput(path);
        longest = analysis.getLongestNodeName();
    }
    // A tree analysed aside replaces the input tree's items only when it is whole.
    if (&tree == inputTree || ok)
    {
        longestNodeName = longest;
        analysedStamp = ok ? stamp : FileStamp();
    }
    return ok;
}

bool MainFrame::analyzeCsvInput(const wxString& path, const StoredFieldOptions* stored)
{
    return analyzeInto(*inputTree, path, InputFormat::csv, stored);
}

bool MainFrame::analyzeFixedWidthInput(const wxString& path, const StoredFieldOptions* stored)
{
    return analyzeInto(*inputTree, path, InputFormat::fixedWidth, stored);
}

bool MainFrame::analyzeXmlInput(const wxString& path, const StoredFieldOptions* stored)
{
    return analyzeInto(*inputTree, path, InputFormat::xml, stored);
}

bool MainFrame::analyzeProjectInput(wxTreeCtrl& tree, const StoredFieldOptions* stored)
{
    const InputFormat format = settings.getSettingBool("formatXML")   ? InputFormat::xml
                               : settings.getSettingBool("formatCSV") ? InputFormat::csv
                                                                      : InputFormat::fixedWidth;
    return analyzeInto(tree, settings.getSetting("input_file"), format, stored);
}

bool MainFrame::inputChangedSinceAnalysis() const
{
    // A file that cannot be looked at now is left to its reader, which says why.
    wxString path;
    if (!analysedStamp.isKnown() || !settings.hasSetting("input_file", path))
        return false;
    const FileStamp now = FileStamp::of(path);
    return now.isKnown() && !now.sameAs(analysedStamp);
}

MainFrame::Reanalysis MainFrame::analyseInputAgain(const wxTreeItemId& shown)
{
    // Opening a named pipe would wait for a writer: what is no input file is refused
    // as when a project is applied, and is no news of a change.
    const wxString refusal = ::inputRefusal(settings);
    if (!refusal.empty())
    {
        messageHandler().show(MessageHandler::Severity::error, _("Error"), refusal, this);
        return Reanalysis::failed;
    }
    messageHandler().show(
        MessageHandler::Severity::warning, _("Input file changed"),
        wxString::Format(_("The input file has changed since it was analysed:\n\n%s\n\nIt is "
                           "analysed again as a whole; the mapping and the settings of its "
                           "fields are kept."),
                         settings.getSetting("input_file")),
        this);

    // The tree's nodes as a project file keeps them: the analysis reads each field with
    // its own settings, and the mapping, the virtual columns and the links are laid
    // over the new tree as over the tree of an applied project.
    wxXmlDocument kept;
    kept.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "root"));
    if (inputTree->GetRootItem().IsOk())
        writeNodeTree(kept.GetRoot(), inputTree, inputTree->GetRootItem());
    StoredFieldOptions stored;
    readStoredFieldOptions(*kept.GetRoot(), stored);

    // Aside first: an analysis that fails or is cancelled leaves the input tree whole.
    ScratchTree scratch(inputTree->GetParent());
    if (!analyzeProjectInput(scratch.get(), &stored))
        return Reanalysis::failed;
    settings.layStoredNodes(*kept.GetRoot(), &scratch.get());

    const std::vector<NodeStep> shownPath = pathOf(*inputTree, shown);
    inputTree->DeleteAllItems();
    const wxTreeItemId from = scratch.get().GetRootItem();
    wxTreeItemData* rootData = scratch.get().GetItemData(from);
    scratch.get().SetItemData(from, nullptr);
    moveItems(scratch.get(), from, *inputTree,
              inputTree->AddRoot(scratch.get().GetItemText(from), -1, -1, rootData));
    someNodeMappedValid = false;

    const bool repaired = warnOfMissingNodes();
    if (repaired)
        settings.markModified(inputTree);
    showAnalysedTree(shown.IsOk() ? itemAt(*inputTree, shownPath) : wxTreeItemId());
    return repaired ? Reanalysis::repaired : Reanalysis::done;
}

bool MainFrame::inputAnalysedAsItIs()
{
    return !inputChangedSinceAnalysis()
           || analyseInputAgain(inputTree->GetSelection()) == Reanalysis::done;
}

bool MainFrame::analyseNodeAgainIfNeeded(const wxTreeItemId& item, NodeData& node)
{
    if (!node.needsValuesAgain())
        return true;
    const wxTreeItemId root = inputTree->GetRootItem();
    if (settings.getSettingBool("formatXML"))
    {
        // The names from the document's root element down to the node.
        std::vector<wxString> path;
        for (wxTreeItemId i = item; i.IsOk() && i != root; i = inputTree->GetItemParent(i))
            if (const NodeData* onPath = getNodeData(i))
                path.insert(path.begin(), onPath->name);
        XmlInputAnalysis analysis(*inputTree, settings, this);
        analysis.setProgressFactory(progressWindows(this));
        return analysis.analyseNodeAgain(xmlInput.get(), path, node);
    }
    // Field i of a record belongs to the i-th child of the record node.
    size_t field = 0;
    for (wxTreeItemId i = inputTree->GetPrevSibling(item); i.IsOk();
         i = inputTree->GetPrevSibling(i))
        ++field;
    FlatInputAnalysis analysis(*inputTree, settings, this);
    analysis.setProgressFactory(progressWindows(this));
    return analysis.analyseColumnAgain(field, node);
}

bool MainFrame::refreshXmlInput()
{
    XmlInputAnalysis analysis(*inputTree, settings, this);
    analysis.setProgressFactory(progressWindows(this));
    return xmlInput.refresh(analysis, settings.getSetting("input_file"), this);
}

int32_t MainFrame::importCsvFile(const ProcessorMap& processors, Progress* progress,
                                 wxString* stoppedBy, int32_t* read)
{
    return ::importCsvFile(*inputTree, settings, processors, progress, stoppedBy, read);
}

int32_t MainFrame::importFixedWidthFile(const ProcessorMap& processors, Progress* progress,
                                        wxString* stoppedBy, int32_t* read)
{
    return ::importFixedWidthFile(*inputTree, settings, processors, progress, stoppedBy, read);
}

int32_t MainFrame::importXmlRecords(const ProcessorMap& processors, Progress* progress,
                                   int32_t* read)
{
    return ::importXmlRecords(xmlInput.get().GetRoot(), *inputTree, processors, progress, read);
}
