// The main frame's side of the input: analysis into the input tree and the record loops
// of a run, over the project's settings and the XML document kept since the last load.
#include "app/MainFrame.h"

#include "app/ProgressWindows.h"

#include "engine/FlatRecordLoop.h"
#include "engine/XmlRecordLoop.h"
#include "model/FlatInputAnalysis.h"
#include "model/NodeData.h"
#include "model/XmlInputAnalysis.h"

#include <vector>

NodeData* MainFrame::createDefaultNode(const wxString& name) const
{
    return InputAnalysis(*inputTree, settings, const_cast<MainFrame*>(this)).createDefaultNode(name);
}

bool MainFrame::analyzeCsvInput(const wxString& path, const StoredFieldOptions* stored)
{
    FlatInputAnalysis analysis(*inputTree, settings, this);
    analysis.setProgressFactory(progressWindows(this));
    analysis.setStoredFields(stored);
    bool ok = analysis.analyzeCsvInput(path);
    longestNodeName = analysis.getLongestNodeName();
    return ok;
}

bool MainFrame::analyzeFixedWidthInput(const wxString& path, const StoredFieldOptions* stored)
{
    FlatInputAnalysis analysis(*inputTree, settings, this);
    analysis.setProgressFactory(progressWindows(this));
    analysis.setStoredFields(stored);
    bool ok = analysis.analyzeFixedWidthInput(path);
    longestNodeName = analysis.getLongestNodeName();
    return ok;
}

bool MainFrame::analyzeXmlInput(const wxString& path, const StoredFieldOptions* stored)
{
    XmlInputAnalysis analysis(*inputTree, settings, this);
    analysis.setProgressFactory(progressWindows(this));
    analysis.setStoredFields(stored);
    bool ok = xmlInput.analyze(analysis, path);
    longestNodeName = analysis.getLongestNodeName();
    return ok;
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
