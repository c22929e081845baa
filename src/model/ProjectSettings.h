#pragma once

#include "model/StoredNodeIndex.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <map>
#include <set>

class NodeData;
class wxTreeCtrl;
class wxXmlDocument;
class wxXmlNode;

// What one load of stored nodes remembers: the identity tokens read so far (so that
// links find their masters), the tree nodes a stored node was already laid over, and
// the tree's children by name.
struct StoredNodeIdentities
{
    std::map<wxString, NodeData*> byToken;
    std::set<const NodeData*> matched;
    StoredNodeIndex children;
};

// The settings of one import project: named text values (connection, input file and
// its format, parsing options, default node options, fixed-width markers), whether
// the project changed since it was last saved or loaded, and the stored input nodes
// that the last load did not find in the input. Typed readers turn the texts into
// what the file readers need. The project file itself is read and written here too
// (ProjectFile.cpp).
class ProjectSettings
{
public:
    using Values = std::map<wxString, wxString>;
    using const_iterator = Values::const_iterator;

    ProjectSettings();

    // Throws FRError when there is no settings object.
    static void checkInitialized(const ProjectSettings* settings);

    // True and value copied out when the key is present; value untouched otherwise.
    bool hasSetting(const wxString& key, wxString& value) const;
    // Marks the project modified when the key is new or its text changes.
    void setSetting(const wxString& key, const wxString& value);
    // The value; FRError "Setting not found: <key>" when absent.
    wxString getSetting(const wxString& key) const;
    // The value as a base-10 32-bit integer; FRError when absent or not a number.
    int32_t getSettingNumber(const wxString& key) const;
    // True only for the exact text "1"; FRError when absent.
    bool getSettingBool(const wxString& key) const;
    // Drops every key but those of the connection and the input file.
    void keepConnectionSettings();

    // Fixed-width column starts, ascending without duplicates; "marker_1", "marker_2",
    // ... up to the first missing number. A marker that is no number is reported in a
    // message box and skipped.
    std::set<int32_t> fixedWidthMarkers() const;
    // CSV field delimiter, record separator (empty: detect) and text qualifier (empty:
    // none).
    wxString csvDelimiter() const;
    wxString recordSeparator() const;
    wxString textQualifier() const;
    // The first CSV line or fixed-width record holds the column names.
    bool firstLineHasNames() const;

    const_iterator begin() const { return values.begin(); }
    const_iterator end() const { return values.end(); }

    bool isModified() const { return modified; }
    wxString getMissingNodes() const { return missingNodes; }

    // Writes the settings and, given an input tree, its nodes to the project file.
    // The file is replaced only by a complete new one: on any failure the previous
    // file is left as it was, false is returned and getSaveError() tells why.
    bool saveProject(const wxString& path, wxTreeCtrl* tree);
    // Without a tree reads the settings; with one lays the stored nodes over it.
    // False when the file cannot be read or is no project file (nothing of the
    // settings or the tree has changed then); getLoadError() tells why.
    bool loadProject(const wxString& path, wxTreeCtrl* tree);
    // Lays the stored nodes below root (a project's "root" element) over the tree, as
    // loadProject does with a tree; the nodes the tree does not have go to
    // getMissingNodes().
    void layStoredNodes(const wxXmlNode& root, wxTreeCtrl* tree);
    // The same over document, the project file at path as already loaded (for the
    // options of its fields, say), so that a project is not read twice.
    bool loadProject(const wxString& path, const wxXmlDocument& document, wxTreeCtrl* tree);
    // Given a tree, rewrites the automatic copy first; then marks the project changed.
    void markModified(wxTreeCtrl* tree);
    // Reads one stored "node" element (and its nested nodes) under the parent item.
    void readNodeTree(wxTreeCtrl* tree, const wxTreeItemId& parent,
                      const wxXmlNode* element, StoredNodeIdentities& identities);

    // Why the last saveProject failed; empty after a successful one.
    wxString getSaveError() const { return saveError; }
    // Why the last loadProject failed, naming the file; empty after a successful one.
    wxString getLoadError() const { return loadError; }

private:
    bool modified;
    wxString missingNodes;
    Values values;
    wxString saveError;
    wxString loadError;
};
