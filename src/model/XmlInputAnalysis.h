#pragma once

#include "model/InputAnalysis.h"

#include <cstdint>
#include <memory>
#include <vector>

class ScaledProgress;
class wxXmlDocument;
class wxXmlNode;

// Loads an XML input file into a document (kept by the caller for the XML runs) and
// folds its structure into the input tree: one node per distinct element path, the
// element's attributes as its children, whatever the number of occurrences. Every
// occurrence gives its text to its node's statistics, so element nodes count their
// occurrences. A final pass adds "NodeData" links that make the text of repeated
// leaf elements, and of elements with attributes and text, available as columns.
class XmlInputAnalysis : public InputAnalysis
{
public:
    XmlInputAnalysis(wxTreeCtrl& tree, const ProjectSettings& settings, wxWindow* messageParent);
    ~XmlInputAnalysis() override;

    // Loads path into document and builds the tree. True when the document was
    // loaded and its whole structure folded into the tree; false after the message
    // "Cannot read input file" or "Document could not be loaded...", or silently
    // after a cancel (a cancel during the walk leaves the tree built so far). The
    // tree is expected to be empty.
    bool analyzeXmlInput(const wxString& path, wxXmlDocument& document);

    // The loading part of the above, alone: loads path into document under the
    // "Loading XML file" window, with the same messages. True when loaded; startTags
    // then counts the start tags read, which estimates the number of elements. A load
    // that fails leaves document empty.
    bool loadXmlDocument(const wxString& path, wxXmlDocument& document, int64_t& startTags);

    // Folds the elements of the sibling list that starts at first (and their
    // descendants) under parent; counter counts the elements met. False when the
    // user cancelled.
    bool walkXmlElements(const wxXmlNode* first, const wxTreeItemId& parent, int64_t& counter);

    // The child of parent that stands for name (an attribute node when attribute is
    // set, else an element node), made with the project's defaults when there is
    // none yet; value goes to its statistics. node receives the child's NodeData.
    wxTreeItemId findOrAddXmlChild(const wxString& name, const wxString& value,
                                   const wxTreeItemId& parent, bool attribute, NodeData*& node);

    // The final pass over item's descendants: links for the text of repeated leaves
    // and of elements with attributes, and leaf copies of the latter.
    void addTextContentNodes(const wxTreeItemId& item);

    // The node at path (the names of the elements from the root element down, then an
    // attribute's for an attribute node) analysed again from document with the node's
    // options as they are now, under a progress window. False when the document does
    // not hold the path's root or the user cancelled: the node keeps what it had.
    bool analyseNodeAgain(const wxXmlDocument& document, const std::vector<wxString>& path,
                          NodeData& node);

private:
    // Folds the loaded document into the tree under the "Analyzing XML file structure"
    // window; fileName names the file in it.
    bool foldXmlDocument(const wxXmlDocument& document, const wxString& fileName,
                         int64_t startTags);

    struct ChildIndex;
    std::unique_ptr<ChildIndex> children;
    ScaledProgress* gauge = nullptr;  // the walk's progress, while it runs
};
