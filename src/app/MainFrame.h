#pragma once

#include "model/ProjectSettings.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>

#include <cstdint>

#include "engine/ProcessorMap.h"

class NodeData;
class InputRecord;
class Progress;
class wxCommandEvent;
class wxContextMenuEvent;
class wxGrid;
class wxStatusBar;
class wxToolBar;

// Window ids that events are routed by.
enum MainFrameWindowId
{
    ID_INPUT_TREE = 1000,
    ID_PROPERTIES_GRID = 1001
};

// The program's main window and the owner of the current project: the input tree,
// the properties grid of the selected input node and the database tree, in three
// docked panes, together with the project's settings and its parsed XML input.
class MainFrame : public wxFrame
{
public:
    MainFrame();
    ~MainFrame() override;

    // The NodeData of an input-tree item, or null (the root, or a null item).
    NodeData* getNodeData(const wxTreeItemId& item) const;

    // Clears the mapping of every direct child of item that has no children.
    void clearColumnMappings(const wxTreeItemId& item);
    // Clears the mapping of every node below item (not of item itself).
    void clearMappingsRecursive(const wxTreeItemId& item);

    // Input-tree pictures and labels.
    void setInputItemImage(const wxTreeItemId& item, const NodeData* node);
    // Relabels item and all its descendants from their nodes' names and statistics.
    void labelInputItems(const wxTreeItemId& item);
    // Records a mapping change on item: with name given, maps the node (node, or the
    // item's own when null) to it; then updates the item's boldness and picture.
    void updateNodeMapping(const wxTreeItemId& item, NodeData* node, const wxString* name,
                           bool primaryKey);

    // Input analysis into the input tree (the caller empties the tree before and
    // relabels it after a true result).
    NodeData* createDefaultNode(const wxString& name) const;
    bool analyzeCsvInput(const wxString& path);
    bool analyzeFixedWidthInput(const wxString& path);
    bool analyzeXmlInput(const wxString& path);

    // Record loops of a run: every record of the input to the processor of its table;
    // each returns the number of records imported.
    int32_t importCsvFile(const ProcessorMap& processors, Progress* progress);
    int32_t importFixedWidthFile(const ProcessorMap& processors, Progress* progress);
    int32_t importXmlRecords(const ProcessorMap& processors, Progress* progress);

    const wxXmlDocument& getXmlDocument() const { return xmlDocument; }
    wxTreeCtrl* getInputTree() const { return inputTree; }
    wxTreeCtrl* getDatabaseTree() const { return databaseTree; }
    wxGrid* getPropertiesGrid() const { return propertiesGrid; }
    wxAuiManager& getAuiManager() { return auiManager; }
    ProjectSettings& getSettings() { return settings; }
    uint32_t getLongestNodeName() const { return longestNodeName; }
    void setLongestNodeName(uint32_t length) { longestNodeName = length; }

    // Database tree and the database commands.
    // (end of database tree)

    // Runs: the run options, the checks before a run, the import and the comparison.
    // (end of runs)

    // Mapping: automatic mapping, checks of stored mappings and the mapping commands.
    void OnMapToDatabase(wxCommandEvent& event);
    void OnAddVirtualColumn(wxCommandEvent& event);
    void OnRemoveVirtualColumn(wxCommandEvent& event);
    void OnMapMasterColumns(wxCommandEvent& event);
    void OnShowDataSample(wxCommandEvent& event);
    // (end of mapping)

    // Properties grid of the selected input node and the changes made in it.
    // Refills the properties grid for the input tree's selected item.
    void fillPropertiesGrid();
    // (end of properties grid)

    // Project commands: new, load, save, apply, the unattended run.
    // (end of project commands)

    // Menus, toolbar and the command table's enabling rules.
    // (end of menus)

    // Help: the manual and the About box.
    void OnManual(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    // (end of help)

private:
    void createInputTree(wxWindow* panel);
    void createDatabaseTree(wxWindow* panel);
    void createPropertiesGrid(wxWindow* panel);
    void addPanes();
    void clearMapping(const wxTreeItemId& item);

    void OnInputTreeRightClick(wxContextMenuEvent& event);
    void OnDatabaseTreeRightClick(wxContextMenuEvent& event);

    wxXmlDocument xmlDocument;         // the XML input as the analysis parsed it
    wxAuiManager auiManager;           // docks the three panes in the inner panel
    wxTreeCtrl* inputTree = nullptr;
    wxTreeCtrl* databaseTree = nullptr;
    wxGrid* propertiesGrid = nullptr;
    wxToolBar* toolBar = nullptr;      // set when the toolbar is created
    wxStatusBar* statusBar = nullptr;
    ProjectSettings settings;
    wxString projectPath;              // empty until a project is saved or loaded
    bool someNodeMapped = false;       // cached: some input node is mapped
    bool someNodeMappedValid = false;  // someNodeMapped holds a current answer
    bool gridEditVeto = false;         // gate of the grid's cell-change handling
    uint32_t longestNodeName = 0;      // pads the input tree's labels into columns

    // State of the database tree and its commands.
    // (end of database tree state)

    // State of runs.
    // (end of run state)

    // State of the properties grid.
    // (end of properties grid state)

    // State of the project commands and the wizard.
    // (end of project state)

    // State of menus and toolbar.
    // (end of menu state)
};

// The tree item under a context-menu event's position, selected; else the tree's
// current selection (possibly a null item), left as it is.
wxTreeItemId hitTestAndSelect(wxTreeCtrl* tree, const wxContextMenuEvent& event);
