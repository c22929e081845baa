// Reading and writing the project file, and the automatic copy "last.dip".
#include "model/ProjectFile.h"

#include "model/AtomicFile.h"
#include "model/Config.h"
#include "model/NodeData.h"
#include "model/NumberText.h"
#include "model/ProjectSettings.h"
#include "model/StoredFieldOptions.h"
#include "model/XmlLoader.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>

#include <memory>

namespace
{
// The identity token of a node: unique per node within one file.
wxString identityToken(const NodeData* node)
{
    return wxString::Format("%p", static_cast<const void*>(node));
}

const char* flagText(bool flag)
{
    return flag ? "1" : "0";
}

// The text for a message about a name that holds unstorable characters.
wxString printable(const wxString& text)
{
    wxString shown;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        shown += isStorableText(wxString(*it)) ? wxString(*it) : wxString("?");
    return shown;
}

const wxXmlNode* nextElement(const wxXmlNode* node)
{
    while (node && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

const wxXmlNode* firstChildElement(const wxXmlNode* node)
{
    return nextElement(node->GetChildren());
}

const wxXmlNode* nextSiblingElement(const wxXmlNode* node)
{
    return nextElement(node->GetNext());
}

// Why the settings in "wizard" cannot be stored, or empty.
wxString checkSettings(const wxXmlNode* wizard)
{
    for (const wxXmlNode* e = firstChildElement(wizard); e; e = nextSiblingElement(e))
    {
        if (!isStorableSettingKey(e->GetName()))
        {
            return wxString::Format(
                _("The setting name \"%s\" cannot be stored in a project file."),
                printable(e->GetName()));
        }
        if (!isStorableText(xmlNodeText(e, wxString())))
        {
            return wxString::Format(
                _("The setting \"%s\" holds a character that cannot be stored in a project file."),
                e->GetName());
        }
    }
    return wxString();
}

// Why a "node" element or one below it cannot be stored, or empty.
wxString checkNode(const wxXmlNode* node)
{
    wxString name = node->GetAttribute("name");
    bool storable = isStorableText(name);
    for (const wxXmlNode* e = firstChildElement(node); e && storable; e = nextSiblingElement(e))
    {
        if (e->GetName() == "node")
        {
            wxString problem = checkNode(e);
            if (!problem.empty())
                return problem;
        }
        else
        {
            storable = isStorableText(xmlNodeText(e, wxString()));
        }
    }
    if (storable)
        return wxString();
    return wxString::Format(
        _("The input node \"%s\" holds a character that cannot be stored in a project file."),
        printable(name));
}

// Why the document cannot be stored, or empty.
wxString checkStorable(const wxXmlNode* root)
{
    for (const wxXmlNode* e = firstChildElement(root); e; e = nextSiblingElement(e))
    {
        wxString problem = e->GetName() == "wizard" ? checkSettings(e) : checkNode(e);
        if (!problem.empty())
            return problem;
    }
    return wxString();
}

// Appends children to an element in the order given. The toolkit's AddChild walks
// the whole list of children on every call, which made saving a wide table quadratic.
class ElementAppender
{
public:
    explicit ElementAppender(wxXmlNode* parent) : parent(parent), last(parent->GetChildren())
    {
        while (last && last->GetNext())
            last = last->GetNext();
    }

    void append(wxXmlNode* child)
    {
        parent->InsertChildAfter(child, last);
        last = child;
    }

private:
    wxXmlNode* parent;
    wxXmlNode* last;
};

void appendTextElement(ElementAppender& parent, const wxString& name, const wxString& value)
{
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), value));
    parent.append(element);
}

// The "node" element of item appended through parent; null when the item has no
// NodeData.
wxXmlNode* appendNodeElement(ElementAppender& parent, wxTreeCtrl* tree, const wxTreeItemId& item)
{
    const NodeData* node = nodeDataOf(*tree, item);
    if (!node)
        return nullptr;
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, "node");
    parent.append(element);
    element->AddAttribute("name", node->name);
    element->AddAttribute("type", wxString::Format("%d", int(node->type)));
    ElementAppender options(element);
    appendTextElement(options, "id", identityToken(node));
    appendTextElement(options, "dbName", node->dbName);
    appendTextElement(options, "isPrimaryKey", flagText(node->primaryKey));
    appendTextElement(options, "treatEmptyAsNull", flagText(node->treatEmptyAsNull));
    appendTextElement(options, "trim", flagText(node->trim));
    appendTextElement(options, "includeWhenComparing", flagText(node->includeWhenComparing));
    appendTextElement(options, "dateFormat", node->dateFormat);
    appendTextElement(options, "timeFormat", node->timeFormat);
    appendTextElement(options, "timestampFormat", node->timestampFormat);
    appendTextElement(options, "decimalSeparator", node->decimalSeparator);
    if (node->xmlProperty)
        appendTextElement(options, "xmlProperty", "1");
    if (node->type == ntVirtualValue)
        appendTextElement(options, "virtualValue", node->virtualValue);
    if (node->type == ntMasterLink)
        appendTextElement(options, "masterNode", identityToken(node->masterNode));
    return element;
}

bool hasChildren(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    return tree->GetChildrenCount(item, false) > 0;
}

// The kind of input node a "node" element stores; a kind this program does not know
// is taken for an input value.
NodeType storedNodeType(const wxXmlNode* element)
{
    int32_t type = ntInputValue;
    wxString typeText;
    if (!element->GetAttribute(wxS("type"), &typeText) || !parseInt32(typeText, type)
        || type < ntInputValue || type > ntMasterLink)
        type = ntInputValue;
    return NodeType(type);
}

// The tree item a stored "node" element is read into: the input node it is laid over,
// or a virtual or link node made for it; none when the element has no name, or stands
// for an input value the input no longer has (its name then goes to missingNodes).
wxTreeItemId storedNodeItem(wxTreeCtrl* tree, const wxTreeItemId& parent,
                            const wxXmlNode* element, StoredNodeIdentities& identities,
                            wxString& missingNodes)
{
    wxString name;
    if (!element->GetAttribute("name", &name))
        return wxTreeItemId();
    const NodeType type = storedNodeType(element);

    bool storedWithChildren = false;
    bool storedAttribute = false;
    for (const wxXmlNode* e = firstChildElement(element); e; e = nextSiblingElement(e))
    {
        if (e->GetName() == "node")
            storedWithChildren = true;
        else if (e->GetName() == "xmlProperty")
            storedAttribute = xmlNodeText(e, wxString()) == "1";
    }

    wxTreeItemId item = identities.children.find(*tree, parent, name, storedWithChildren,
                                                 storedAttribute, identities.matched);
    NodeData* node;
    if (item.IsOk())
    {
        node = nodeDataOf(*tree, item);
    }
    else if (type == ntInputValue)
    {
        missingNodes += name + "\r\n";
        return wxTreeItemId();
    }
    else
    {
        node = new NodeData(nullptr);
        node->name = name;
        node->type = NodeType(type);
        item = tree->AppendItem(parent, name, -1, -1, node);
        identities.children.appended(*tree, parent, item);
    }
    identities.matched.insert(node);
    return item;
}

// Applies one option element of a stored node.
void applyStoredOption(NodeData* node, const wxXmlNode* e, StoredNodeIdentities& identities)
{
    const wxString tag = e->GetName();
    const wxString text = xmlNodeText(e, wxString());
    if (tag == "id")
        identities.byToken[text] = node;
    else if (tag == "dbName")
        node->setDbName(text, false);
    else if (tag == "isPrimaryKey")
        node->setPrimaryKey(text == "1");
    else if (tag == "xmlProperty")
        node->xmlProperty = text == "1";
    else if (tag == "includeWhenComparing")
        node->includeWhenComparing = text == "1";
    else if (applyStoredReadOption(*node, tag, text))
        return;
    else if (tag == "virtualValue")
        node->virtualValue = text;
    else if (tag == "masterNode" && !text.empty())
    {
        // A master whose own chain leads back here would make the link its own
        // master: such a token is left unresolved.
        auto master = identities.byToken.find(text);
        if (master != identities.byToken.end() && !master->second->reachesThroughLinks(node))
            node->masterNode = master->second;
    }
}

// Finds the stored input value element (and the ones below it) by its name, for its
// options.
void readStoredField(StoredFieldOptions& stored, StoredFieldOptions::Field& parent,
                     const wxXmlNode* element)
{
    // The name as the document holds it: the stored nodes point into the document.
    const wxXmlAttribute* name = element->GetAttributes();
    while (name && name->GetName() != wxS("name"))
        name = name->GetNext();
    if (!name || storedNodeType(element) != ntInputValue)
        return;
    bool attribute = false;
    for (const wxXmlNode* e = firstChildElement(element); e; e = nextSiblingElement(e))
        if (e->GetName() == wxS("xmlProperty"))
            attribute = xmlNodeText(e, wxString()) == wxS("1");
    StoredFieldOptions::Field* field = stored.add(parent, name->GetValue(), attribute, element);
    for (const wxXmlNode* e = firstChildElement(element); e; e = nextSiblingElement(e))
        if (e->GetName() == wxS("node"))
            readStoredField(stored, *field, e);
}
}  // namespace

bool applyStoredReadOption(NodeData& node, const wxString& tag, const wxString& text)
{
    // Compared with wide literals: a narrow one is converted on every comparison, and
    // this runs for every option of every stored field.
    if (tag == wxS("treatEmptyAsNull"))
        node.treatEmptyAsNull = text == wxS("1");
    else if (tag == wxS("trim"))
        node.trim = text == wxS("1");
    else if (tag == wxS("dateFormat"))
        node.dateFormat = text;
    else if (tag == wxS("timeFormat"))
        node.timeFormat = text;
    else if (tag == wxS("timestampFormat"))
        node.timestampFormat = text;
    else if (tag == wxS("decimalSeparator"))
        node.decimalSeparator = text;
    else
        return false;
    return true;
}

bool readStoredFieldOptions(const wxString& path, StoredFieldOptions& stored)
{
    // Read as a project load reads it: what it cannot read, that load reports.
    XmlLoader loader(XmlLoader::keepWhitespace, XmlLoader::maxDepth + 3);
    auto document = std::make_unique<wxXmlDocument>();
    if (!wxFileName::FileExists(path) || !loader.loadFile(path, *document))
        return false;
    const wxXmlNode* root = document->GetRoot();
    if (!root || root->GetName() != wxS("root"))
        return false;
    readStoredFieldOptions(*root, stored);
    stored.setDocument(std::move(document));
    return true;
}

void readStoredFieldOptions(const wxXmlNode& root, StoredFieldOptions& stored)
{
    for (const wxXmlNode* e = firstChildElement(&root); e; e = nextSiblingElement(e))
        if (e->GetName() == wxS("node"))
            readStoredField(stored, *stored.top(), e);
}

bool isStorableText(const wxString& text)
{
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = wxUint32((*it).GetValue());
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD
            || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
            || (c >= 0x10000 && c <= 0x10FFFF);
        if (!allowed)
            return false;
    }
    return true;
}

bool isStorableSettingKey(const wxString& key)
{
    // Plain ASCII names only: every key the program makes is one, and they are read
    // back alike by every XML parser.
    if (key.empty())
        return false;
    for (size_t i = 0; i < key.length(); ++i)
    {
        const wxUniChar c = key[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

wxString lastProjectPath()
{
    wxFileName file(Config::getConfigDir(), "last.dip");
    if (!file.DirExists())
    {
        // A folder that cannot be made shows when the copy cannot be written.
        wxLogNull quiet;
        file.Mkdir(Config::privateDirAccess);
    }
    return file.GetFullPath();
}

wxString xmlNodeText(const wxXmlNode* element, const wxString& defaultText)
{
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_TEXT_NODE
            || child->GetType() == wxXML_CDATA_SECTION_NODE)
        {
            return child->GetContent();
        }
    }
    return defaultText;
}

void writeNodeTree(wxXmlNode* parent, wxTreeCtrl* tree, const wxTreeItemId& item)
{
    // Leaves first, so that the master columns of a table come before the nested
    // tables whose links point to them.
    ElementAppender children(parent);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
    {
        if (!hasChildren(tree, child))
            appendNodeElement(children, tree, child);
    }
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
    {
        if (hasChildren(tree, child))
        {
            if (wxXmlNode* element = appendNodeElement(children, tree, child))
                writeNodeTree(element, tree, child);
        }
    }
}

bool ProjectSettings::saveProject(const wxString& path, wxTreeCtrl* tree)
{
    checkInitialized(this);
    saveError.clear();

    // One level only: a missing parent makes the save below fail on its own, and
    // that failure is what the caller reports.
    wxLogNull quiet;
    wxFileName file(path);
    if (!file.GetPath().empty() && !file.DirExists())
        file.Mkdir(wxS_DIR_DEFAULT);

    wxXmlDocument document;
    document.SetFileEncoding("utf-8");
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "root");
    document.SetRoot(root);
    wxXmlNode* wizard = new wxXmlNode(wxXML_ELEMENT_NODE, "wizard");
    root->AddChild(wizard);
    ElementAppender settingElements(wizard);
    for (const_iterator it = values.begin(); it != values.end(); ++it)
        appendTextElement(settingElements, it->first, it->second);
    if (tree && tree->GetRootItem().IsOk())
        writeNodeTree(root, tree, tree->GetRootItem());

    saveError = checkStorable(root);
    if (!saveError.empty())
        return false;
    // Two blanks per level of nesting.
    // Buffered: the document is written a few characters at a time, and the file
    // stream makes a system call for each piece.
    auto save = [&document](wxOutputStream& stream) {
        wxBufferedOutputStream buffered(stream, 64 * 1024);
        const bool saved = document.Save(buffered, 2);
        buffered.Sync();
        return saved && buffered.GetLastError() == wxSTREAM_NO_ERROR;
    };
    // The automatic copy holds the password as the settings do: the owner's alone.
    const bool automaticCopy = path == lastProjectPath();
    if (!writeFileAtomically(path, save, saveError,
                             automaticCopy ? FileAccess::ownerOnly : FileAccess::asBefore))
        return false;

    if (!automaticCopy)
        modified = false;
    return true;
}

bool ProjectSettings::loadProject(const wxString& path, wxTreeCtrl* tree)
{
    checkInitialized(this);
    missingNodes.clear();

    loadError.clear();

    // White space is kept, so that a value made only of blanks survives. A "node"
    // element lies one level deeper than its tree item (below "root") and its option
    // elements one more; the tree is one level deeper than the XML input it was made
    // from (the text links). So every project made from an input the loader admits
    // can be read back.
    XmlLoader loader(XmlLoader::keepWhitespace, XmlLoader::maxDepth + 3);
    wxXmlDocument document;
    if (wxFileName::DirExists(path))
    {
        loadError = wxString::Format(_("\"%s\" is a folder, not a project file."), path);
        return false;
    }
    if (!wxFileName::FileExists(path))
    {
        loadError = wxString::Format(_("The file \"%s\" cannot be read."), path);
        return false;
    }
    if (!loader.loadFile(path, document))
    {
        loadError = loader.getMessage();
        return false;
    }
    return loadProject(path, document, tree);
}

bool ProjectSettings::loadProject(const wxString& path, const wxXmlDocument& document,
                                  wxTreeCtrl* tree)
{
    checkInitialized(this);
    missingNodes.clear();
    loadError.clear();
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "root")
    {
        loadError = wxString::Format(_("The file \"%s\" is not a project file."), path);
        return false;
    }

    if (tree)
        layStoredNodes(*root, tree);
    else
    {
        for (const wxXmlNode* e = firstChildElement(root); e; e = nextSiblingElement(e))
        {
            if (e->GetName() != "wizard")
                continue;
            for (const wxXmlNode* s = firstChildElement(e); s; s = nextSiblingElement(s))
                setSetting(s->GetName(), xmlNodeText(s, wxString()));
        }
    }

    if (path != lastProjectPath())
        modified = false;
    return true;
}

void ProjectSettings::layStoredNodes(const wxXmlNode& root, wxTreeCtrl* tree)
{
    missingNodes.clear();
    if (!tree->GetRootItem().IsOk())
        return;
    StoredNodeIdentities identities;
    for (const wxXmlNode* e = firstChildElement(&root); e; e = nextSiblingElement(e))
        if (e->GetName() == "node")
            readNodeTree(tree, tree->GetRootItem(), e, identities);
}

void ProjectSettings::markModified(wxTreeCtrl* tree)
{
    if (tree)
        saveProject(lastProjectPath(), tree);
    modified = true;
}

void ProjectSettings::readNodeTree(wxTreeCtrl* tree, const wxTreeItemId& parent,
                                   const wxXmlNode* element,
                                   StoredNodeIdentities& identities)
{
    // Once per level of nesting; the loader admits no project deeper than its limit.
    wxTreeItemId item = storedNodeItem(tree, parent, element, identities, missingNodes);
    if (!item.IsOk())
        return;
    NodeData* node = nodeDataOf(*tree, item);
    for (const wxXmlNode* e = firstChildElement(element); e; e = nextSiblingElement(e))
    {
        if (e->GetName() == "node")
            readNodeTree(tree, item, e, identities);
        else
            applyStoredOption(node, e, identities);
    }
}
