#pragma once

// The project file: XML with the element "root" holding a "wizard" element (one child
// per setting) and the nested "node" elements of the input tree. Reading and writing
// whole files is done by ProjectSettings::saveProject and ProjectSettings::loadProject;
// these are the pieces they are built from.

#include <wx/string.h>
#include <wx/treebase.h>

class NodeData;
class StoredFieldOptions;
class wxTreeCtrl;
class wxXmlNode;

// The full path of the automatic project copy "last.dip" in the configuration
// directory, which is created when missing.
wxString lastProjectPath();

// Writes the children of item under parent: first the leaves, then the items with
// children, each followed by its own children in the same order. Items without
// NodeData are left out with everything below them.
void writeNodeTree(wxXmlNode* parent, wxTreeCtrl* tree, const wxTreeItemId& item);

// The text of the element's first text or CDATA child; defaultText when it has none.
wxString xmlNodeText(const wxXmlNode* element, const wxString& defaultText);

// Whether text can be stored in a project file: XML 1.0 has no way to carry most
// control characters (U+0001, say), not even as character references, and a file
// holding one could never be read again.
bool isStorableText(const wxString& text);

// Whether key can be an element name: setting keys become the names of the "wizard"
// element's children.
bool isStorableSettingKey(const wxString& key);

// Applies one stored option of how a node's values are read (trim, empty as NULL, a
// format, the decimal separator); false when tag names no such option.
bool applyStoredReadOption(NodeData& node, const wxString& tag, const wxString& text);

// Reads into stored the options that the project file at path keeps for its input
// values, for the analysis of its input; false when the file cannot be read as a
// project (stored is left as it was).
bool readStoredFieldOptions(const wxString& path, StoredFieldOptions& stored);
// The same from the "root" element of a project held in memory, which must outlive
// stored: stored points into it.
void readStoredFieldOptions(const wxXmlNode& root, StoredFieldOptions& stored);
