#include "model/XmlInputAnalysis.h"

#include "engine/Progress.h"
#include "model/MessageHandler.h"
#include "model/MonitoredStream.h"
#include "model/NodeData.h"
#include "model/ProjectSettings.h"
#include "model/XmlLoader.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

// The children that the walk made under each tree item, elements and attributes
// apart, by name, so that every occurrence of an element finds its node without
// scanning its siblings (and without copying its name).
struct XmlInputAnalysis::ChildIndex
{
    struct Child
    {
        wxTreeItemId item;
        NodeData* node;
    };
    using ByName = std::unordered_map<wxString, Child>;
    struct Children
    {
        ByName elements;
        ByName attributes;
    };
    std::unordered_map<void*, Children> byParent;
    // The stored node each tree item was made from, for the nodes made below it.
    std::unordered_map<void*, const StoredFieldOptions::Field*> stored;
};

XmlInputAnalysis::XmlInputAnalysis(wxTreeCtrl& tree, const ProjectSettings& settings,
                                   wxWindow* messageParent)
    : InputAnalysis(tree, settings, messageParent), children(std::make_unique<ChildIndex>())
{
}

XmlInputAnalysis::~XmlInputAnalysis() = default;

bool XmlInputAnalysis::analyzeXmlInput(const wxString& path, wxXmlDocument& document)
{
    int64_t startTags = 0;
    if (!loadXmlDocument(path, document, startTags))
        return false;
    return foldXmlDocument(document, wxFileName(path).GetFullName(), startTags);
}

bool XmlInputAnalysis::loadXmlDocument(const wxString& path, wxXmlDocument& document,
                                       int64_t& startTags)
{
    const wxString fileName = wxFileName(path).GetFullName();
    {
        MonitoredStream stream(path);
        if (!stream.IsOk())
        {
            showUnreadableFile(path);
            return false;
        }
        std::unique_ptr<Progress> loading =
            openProgress(_("Loading XML file"), _("Loading XML data from ") + fileName);
        stream.setProgress(loading.get());
        // The encoding is the file's own (its declaration, else UTF-8).
        XmlLoader loader;
        const bool loaded = loader.loadStream(stream, path, document);
        startTags = stream.getStartTagCount();
        if (!loaded)
        {
            // The loader keeps the previous document when it fails: no run must read it.
            document = wxXmlDocument();
            const bool cancelled = stream.isCancelled();
            loading.reset();
            if (!cancelled)
            {
                // A refused document says why; under the usual lines, the box says
                // where the syntax fails (line and column) or why the file could not
                // be read to its end, so that this one box is all the user needs.
                wxString message = _("Document could not be loaded.\nMaybe XML syntax is "
                                     "invalid or file uses a different character set?");
                if (loader.getResult() == XmlLoader::Result::refused)
                    message = loader.getMessage();
                else if (!loader.getMessage().empty())
                    message += "\n\n" + loader.getMessage();
                messageHandler().show(MessageHandler::Severity::error, _("XML error"), message,
                                      messageParent);
            }
            return false;
        }
    }
    return true;
}

bool XmlInputAnalysis::foldXmlDocument(const wxXmlDocument& document, const wxString& fileName,
                                       int64_t startTags)
{
    std::unique_ptr<Progress> analysing = openProgress(
        _("Analyzing XML file structure"), "This text is long enough to force the bigger dialog size");
    // The start tags only estimate the number of elements: the gauge stops at its end
    // if there are more.
    ScaledProgress walkGauge(*analysing, startTags);
    analysing->update(_("Analyzing ") + fileName);

    longestNodeName = 0;
    children->byParent.clear();
    children->stored.clear();
    const wxTreeItemId root = tree.AddRoot(_("XML import"));
    children->stored[root.GetID()] = storedFields ? storedFields->top() : nullptr;
    gauge = &walkGauge;
    int64_t counter = 0;
    const bool complete = walkXmlElements(document.GetRoot(), root, counter);
    gauge = nullptr;
    if (!complete)
        return false;
    addTextContentNodes(root);
    return true;
}

bool XmlInputAnalysis::walkXmlElements(const wxXmlNode* first, const wxTreeItemId& parent,
                                       int64_t& counter)
{
    // Repetition is judged among the children of one parent element.
    std::unordered_set<wxString> seen;
    for (const wxXmlNode* element = first; element; element = element->GetNext())
    {
        if (element->GetType() != wxXML_ELEMENT_NODE)
            continue;
        ++counter;
        if (gauge && !gauge->moveTo(counter))
            return false;
        NodeData* node = nullptr;
        const wxTreeItemId item =
            findOrAddXmlChild(element->GetName(), xmlElementText(*element), parent, false, node);
        if (!seen.insert(element->GetName()).second)
            node->repeated = true;
        for (const wxXmlAttribute* attribute = element->GetAttributes(); attribute;
             attribute = attribute->GetNext())
        {
            NodeData* attributeNode = nullptr;
            findOrAddXmlChild(attribute->GetName(), attribute->GetValue(), item, true,
                              attributeNode);
        }
        if (!walkXmlElements(element->GetChildren(), item, counter))
            return false;
    }
    return true;
}

wxTreeItemId XmlInputAnalysis::findOrAddXmlChild(const wxString& name, const wxString& value,
                                                 const wxTreeItemId& parent, bool attribute,
                                                 NodeData*& node)
{
    longestNodeName = std::max<uint32_t>(longestNodeName, uint32_t(name.length()));
    ChildIndex::Children& under = children->byParent[parent.GetID()];
    ChildIndex::ByName& known = attribute ? under.attributes : under.elements;
    auto found = known.find(name);
    wxTreeItemId item;
    if (found != known.end())
    {
        item = found->second.item;
        node = found->second.node;
    }
    else
    {
        auto parentStored = children->stored.find(parent.GetID());
        const StoredFieldOptions::Field* stored = nullptr;
        node = createStoredNode(name, attribute,
                                parentStored == children->stored.end() ? nullptr
                                                                       : parentStored->second,
                                stored);
        node->xmlProperty = attribute;
        item = appendNode(parent, name, node);
        if (stored)
            children->stored[item.GetID()] = stored;
        known.emplace(name, ChildIndex::Child{item, node});
    }
    node->addSample(value);
    return item;
}

bool XmlInputAnalysis::analyseNodeAgain(const wxXmlDocument& document,
                                        const std::vector<wxString>& path, NodeData& node)
{
    const wxXmlNode* rootElement = document.GetRoot();
    if (!rootElement || path.empty())
        return false;
    std::unique_ptr<Progress> progress =
        openProgress(_("Analyzing XML file structure"), _("Analyzing ") + path.back());
    // How many elements the walk meets is not known: the gauge stays, Cancel counts.
    ScaledProgress walkGauge(*progress, 0);
    NodeData again(node.name, node.treatEmptyAsNull, node.trim, node.dateFormat, node.timeFormat,
                   node.timestampFormat, node.decimalSeparator);
    // Every element on the path, level by level, as the analysis met them; the node is
    // the text of the last one, or its attribute.
    const size_t elements = node.xmlProperty ? path.size() - 1 : path.size();
    std::vector<const wxXmlNode*> level;
    if (rootElement->GetName() == path.front())
        level.push_back(rootElement);
    for (size_t depth = 1; depth < elements; ++depth)
    {
        std::vector<const wxXmlNode*> next;
        for (const wxXmlNode* parent : level)
            for (const wxXmlNode* e = parent->GetChildren(); e; e = e->GetNext())
            {
                if (!walkGauge.moveTo(0))
                    return false;
                if (e->GetType() == wxXML_ELEMENT_NODE && e->GetName() == path[depth])
                    next.push_back(e);
            }
        level.swap(next);
    }
    for (const wxXmlNode* element : level)
    {
        if (!node.xmlProperty)
            again.addSample(xmlElementText(*element));
        else
            for (const wxXmlAttribute* a = element->GetAttributes(); a; a = a->GetNext())
                if (a->GetName() == path.back())
                    again.addSample(a->GetValue());
        if (!walkGauge.moveTo(0))
            return false;
    }
    node.takeStatistics(again);
    return true;
}

void XmlInputAnalysis::addTextContentNodes(const wxTreeItemId& item)
{
    wxTreeItemIdValue cookie;
    // Children appended during the pass (leaf copies) are visited too.
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
    {
        NodeData* node = nodeDataOf(tree, child);
        if (!node)
            continue;
        bool hasAttribute = false;
        wxTreeItemIdValue inner;
        for (wxTreeItemId c = tree.GetFirstChild(child, inner); c.IsOk() && !hasAttribute;
             c = tree.GetNextChild(child, inner))
        {
            const NodeData* childNode = nodeDataOf(tree, c);
            hasAttribute = childNode && childNode->xmlProperty;
        }
        // An element with children is a record of its own; repetition matters for
        // leaves only.
        if (tree.ItemHasChildren(child))
            node->repeated = false;
        if (node->repeated || (hasAttribute && node->blankCount != node->valueCount))
        {
            // The element's text becomes a column of its own record...
            NodeData* link = new NodeData(node);
            link->name = _("NodeData");
            appendNode(child, link->name, link);
            // ... and, next to its attributes' record, a column of the parent's record.
            if (hasAttribute)
                appendNode(item, tree.GetItemText(child), new NodeData(*node));
        }
        addTextContentNodes(child);
    }
}
