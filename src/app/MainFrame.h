#pragma once

#include "model/ProjectSettings.h"
#include "model/XmlInputDocument.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>

#include <cstdint>

#include "engine/ProcessorMap.h"
#include "engine/RunDialogs.h"

#include <memory>
#include <vector>

class ImportOptionsDialog;
class NodeData;
class StoredFieldOptions;
class ProcessorFactory;
class RecordProcessor;
class TableColumn;
class InputRecord;
class UnattendedMessages;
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
    // relabels it after a true result); stored gives the nodes the options a loaded
    // project keeps for them.
    NodeData* createDefaultNode(const wxString& name) const;
    bool analyzeCsvInput(const wxString& path, const StoredFieldOptions* stored = nullptr);
    bool analyzeFixedWidthInput(const wxString& path, const StoredFieldOptions* stored = nullptr);
    bool analyzeXmlInput(const wxString& path, const StoredFieldOptions* stored = nullptr);
    // The project's input file ("input_file") analysed by its format into tree, which is
    // expected to be empty: one of the three above, into the input tree or another.
    bool analyzeProjectInput(wxTreeCtrl& tree, const StoredFieldOptions* stored);
    // Whether the input file is not the one the input tree was analysed from as it was
    // then: another file in its place, or its size or times changed since. A file that
    // cannot be looked at now (gone, say), or a tree that no analysis of a file made,
    // tells nothing: the file's reader reports what it finds.
    bool inputChangedSinceAnalysis() const;
    // What an analysis of the input file again as a whole came to: the tree was kept as
    // it was (the file could not be read to its end, or the user cancelled), or the tree
    // is the new file's, with stored nodes the file no longer has reported and dropped,
    // or with every one laid over it.
    enum class Reanalysis
    {
        failed,
        repaired,
        done
    };
    // Says that the input file has changed since its analysis and analyses it again as
    // a whole, as applying a project does, with the tree's own mapping, virtual columns,
    // links and field options laid over the new tree; shown is selected again when the
    // new tree has it. A failed analysis changes nothing in the input tree.
    Reanalysis analyseInputAgain(const wxTreeItemId& shown);
    // Before a run reads the input file: when it has changed since its analysis, it is
    // analysed again as a whole first. True when the run may read it: unchanged, or
    // analysed again with every stored node laid over it.
    bool inputAnalysedAsItIs();
    // The input node of item analysed again from the input, under a progress window the
    // user can cancel, when its suggested type under its options as they are now needs
    // values it did not keep. False when the input could not be read to its end (the
    // node keeps what it had).
    bool analyseNodeAgainIfNeeded(const wxTreeItemId& item, NodeData& node);
    // Before an XML run: loads the input file again when it has changed since it was
    // loaded, so that the run reads it as it is now. False after the load's message
    // (or a cancel): then there is nothing to read.
    bool refreshXmlInput();

    // Record loops of a run: every record of the input to the processor of its table;
    // each returns the number of records imported, and puts the number of records read
    // for the record nodes that have a processor into read (when given). A flat file
    // whose reading stopped early puts what stopped it into stoppedBy (when given).
    int32_t importCsvFile(const ProcessorMap& processors, Progress* progress,
                          wxString* stoppedBy = nullptr, int32_t* read = nullptr);
    int32_t importFixedWidthFile(const ProcessorMap& processors, Progress* progress,
                                 wxString* stoppedBy = nullptr, int32_t* read = nullptr);
    int32_t importXmlRecords(const ProcessorMap& processors, Progress* progress,
                             int32_t* read = nullptr);

    const wxXmlDocument& getXmlDocument() const { return xmlInput.get(); }
    wxTreeCtrl* getInputTree() const { return inputTree; }
    wxTreeCtrl* getDatabaseTree() const { return databaseTree; }
    wxGrid* getPropertiesGrid() const { return propertiesGrid; }
    wxAuiManager& getAuiManager() { return auiManager; }
    ProjectSettings& getSettings() { return settings; }
    uint32_t getLongestNodeName() const { return longestNodeName; }
    void setLongestNodeName(uint32_t length) { longestNodeName = length; }

    // Database tree and the database commands.
    // Rebuilds the database tree from the metadata. With a known-columns list taken
    // before a statement that made a table or column, returns the new table's name
    // (tableName empty) or the new column's name in tableName; else empty.
    wxString loadDatabaseTree(const std::vector<TableColumn>* knownColumns,
                              const wxString& tableName);
    // The first table item whose text equals name (exactly, or ignoring letter case
    // when exact is false); a null item when none matches or the tree has no root.
    wxTreeItemId findTableItem(const wxString& name, bool exact) const;
    // The first column item under tableItem whose column name equals name.
    wxTreeItemId findColumnItem(const wxTreeItemId& tableItem, const wxString& name,
                                bool exact) const;
    // The TableColumn of a database-tree item, or null.
    TableColumn* getTableColumn(const wxTreeItemId& item) const;
    void OnRefreshDatabase(wxCommandEvent& event);
    void OnConnectionInfo(wxCommandEvent& event);
    void OnRunQuery(wxCommandEvent& event);
    void OnDeleteFromTable(wxCommandEvent& event);
    void OnAddPrimaryKey(wxCommandEvent& event);
    // (end of database tree)

    // Runs: the run options, the checks before a run, the import and the comparison.
    void OnRunDataImport(wxCommandEvent& event);
    // Imports or compares every record of the input with the options of the dialog
    // (shown or not). True when a comparison finished or every record it read for the
    // mapped record nodes was imported (whatever the answer to the commit question).
    bool runImport(ImportOptionsDialog& options, bool commitWithoutAsking);
    // One processor per mapped record node below parent, prepared; returns the number
    // of progress steps below parent (the records the analysis counted).
    int32_t createRecordProcessors(ProcessorMap& processors, ProcessorFactory& factory,
                                   const wxTreeItemId& parent, RecordProcessor* parentProcessor);
    // Columns shorter than their input, one "TABLE.COLUMN\r\n" line each; throws
    // FRError after the box when two value nodes of a record node map to one column.
    wxString checkMappings(const wxTreeItemId& parent, const wxTreeItemId& tableItem);
    // The checks before a run put to the user; true when the run may go on.
    bool confirmTruncation();
    // Where the run's questions and messages go (boxes unless replaced, e.g. by tests).
    RunDialogs& getRunDialogs();
    void setRunDialogs(std::unique_ptr<RunDialogs> dialogs);
    bool isRunning() const { return running; }
    // (end of runs)

    // Mapping: automatic mapping, checks of stored mappings and the mapping commands.
    void OnMapToDatabase(wxCommandEvent& event);
    void OnAddVirtualColumn(wxCommandEvent& event);
    void OnRemoveVirtualColumn(wxCommandEvent& event);
    void OnMapMasterColumns(wxCommandEvent& event);
    void OnShowDataSample(wxCommandEvent& event);
    // Drops stored mappings whose table or column the database tree no longer holds;
    // returns one "Table: " or "Column: " line per dropped mapping.
    wxString verifyMappings(const wxTreeItemId& item, const wxTreeItemId& tableItem);
    // Maps every table node below item, at every depth, to the table of its name.
    void mapNodesAutomatically(const wxTreeItemId& item);
    // Maps the table node to the table tableName (its own name when empty; the name
    // is then written back) and its leaves to the columns of their names. Returns the
    // table item, or a null item when there is no such table.
    wxTreeItemId mapTableNode(const wxTreeItemId& item, wxString& tableName);
    void OnClearAllMappings(wxCommandEvent& event);
    void OnMapAutomatically(wxCommandEvent& event);
    void OnClearMapping(wxCommandEvent& event);
    // Appends node as the last child of tableNode, labels it, maps it to mappedColumn
    // (empty: unmapped), selects it and saves the automatic copy.
    void addMappedLeaf(const wxTreeItemId& tableNode, NodeData* node,
                       const wxString& mappedColumn);
    // (end of mapping)

    // Properties grid of the selected input node and the changes made in it.
    // Refills the properties grid for the input tree's selected item.
    void fillPropertiesGrid();
    // Rows of the grid; the row label is the key of a row. addPropertyRow returns the
    // new row's index.
    int addPropertyRow(const wxString& label, const wxString& value, bool readOnly);
    void addReadOnlyRow(const wxString& label, const wxString& value);
    void addNumberRow(const wxString& label, int32_t value);
    void addFlagChoiceRow(const wxString& label, bool flag, const wxString& trueText,
                          const wxString& falseText);
    // An empty name becomes "[none]" in the caller's string.
    void addTableChoiceRow(const wxString& label, wxString& tableName);
    // A choice of tableName's columns; read-only "[none]" while no table is mapped.
    void addColumnChoiceRow(const wxString& label, wxString& columnName, wxString& tableName);
    // The database tree's table names, or the columns of the table named exactly so.
    void appendTableNames(wxArrayString& choices) const;
    void appendColumnNames(wxArrayString& choices, const wxString& tableName) const;
    // The database-tree item that the node's mapping names (exact names): the column
    // item, else the table item; a null item for an unmapped node or a missing table.
    wxTreeItemId findMappedDatabaseItem(const NodeData* node, const wxString& tableName,
                                        const wxTreeItemId& inputItem,
                                        const wxString& columnName) const;
    // Binds the grid's size, editor and cell-change events; called once by the
    // constructor.
    void bindPropertiesGridEvents();
    void OnGridSize(class wxSizeEvent& event);
    void OnGridEditorShown(class wxGridEvent& event);
    void OnGridEditorCreated(class wxGridEditorCreatedEvent& event);
    void OnGridComboSelected(wxCommandEvent& event);
    void OnGridCellChange(wxGridEvent& event);
    bool isGridEditVetoed() const { return gridEditVeto; }
    // Carries the edited cell of the event's row into node (the item's NodeData);
    // vetoes the event when a "[create new...]" statement was not run.
    void applyPropertyChange(wxGridEvent& event, const wxTreeItemId& item, NodeData* node);
    // CREATE TABLE for the table node at or above item (the selection when item is
    // null), asking over parent for the key columns; empty without such a node.
    wxString buildCreateTableSql(wxWindow* parent, wxTreeItemId item);
    // Reloads the database tree after a statement meant to make a table (tableName
    // empty) or a column of tableName, and returns the new one's name, or empty.
    // before is the table columns read before the statement, null when they could not
    // be read: then nothing is taken for new.
    wxString reloadDatabaseTreeFindingNew(const std::vector<TableColumn>* before,
                                          const wxString& tableName);
    // (end of properties grid)

    // Project commands: new, load, save, apply, the unattended run.
    // Saves the current project to the automatic copy (when one was applied), then
    // runs a new setup wizard: on a new project, or (load) on a project file the user
    // chooses; applies the project when the wizard finishes.
    void startProject(bool load);
    // Takes the wizard's settings (and nothing else) as the project's, the tested
    // connection as the working one, reloads the database tree, analyses the input,
    // lays a loaded project's stored nodes over it and checks them, maps automatically
    // when "link" is on, and writes the automatic copy. False when it failed (the
    // failure has been shown); nothing is written then.
    bool applyProject();
    // Loads the project named on the command line into a wizard that is never shown,
    // tests its connection, applies it and runs it as the options say. The process
    // ends with status 0 only when every expected record was written and committed.
    void runProjectFromCommandLine(const struct CommandLineOptions& options);
    // The project path and the window title that names it.
    void updateTitle(const wxString& path);
    // The exit status the unattended run asked for: -1 when there was none.
    int getUnattendedExitStatus() const { return unattendedExitStatus; }
    // Whether the last applyProject had to report missing input nodes or drop stored
    // mappings that the database no longer has.
    bool projectNeededRepair() const { return applyRepaired; }
    enum class InputFormat
    {
        csv,
        fixedWidth,
        xml
    };
    // The input file at path analysed into tree (for fixed-width text, the project's
    // "input_file" named by path). Into the input tree, or another tree that is whole,
    // it sets the longest node name and the stamp of the file analysed.
    bool analyzeInto(wxTreeCtrl& tree, const wxString& path, InputFormat format,
                     const StoredFieldOptions* stored);
    // Reports the stored nodes the last lay of stored nodes did not find in the input
    // ("Input structure changed"); false when there were none.
    bool warnOfMissingNodes();
    // Labels the input tree after its analysis, opens its root and selects selected, or
    // when that is null the root's first child (opened when it is the only one).
    void showAnalysedTree(wxTreeItemId selected);
    // Why the last applyProject refused the project's input before opening it (a path
    // that is no regular file, an unknown character set); empty when it did not.
    wxString getInputRefusal() const { return inputRefusal; }
    class MainWizard* getWizard() const { return wizard; }
    wxString getProjectPath() const { return projectPath; }
    void OnNewProject(wxCommandEvent& event);
    void OnLoadProject(wxCommandEvent& event);
    void OnSaveProject(wxCommandEvent& event);
    void OnSaveProjectAs(wxCommandEvent& event);
    // Saves the project under the name chosen in "Save as...": a name without an
    // extension gets ".dip", and an existing file is overwritten only once the user
    // agreed. False when the user did not; nothing was written then. The project takes
    // the name once it is written; a refused save is shown and keeps the name it had.
    bool saveProjectAs(const wxString& chosen);
    // Writes the project to path; false, after a box that says why, when it cannot.
    bool saveProjectTo(const wxString& path);
    // (end of project commands)

    // Menus, toolbar and the command table's enabling rules.
    void createMenuBar();
    void createToolBar();
    // Append the items of the Input or Database menu; popup leaves out those that
    // the trees' pop-up menus do not offer.
    void createInputMenu(wxMenu* menu, bool popup);
    void createDatabaseMenu(wxMenu* menu, bool popup);
    // Whether some node below item has a mapped database name.
    bool hasMappedNode(const wxTreeItemId& item) const;
    wxToolBar* getToolBar() const { return toolBar; }
    void OnExit(wxCommandEvent& event);
    void OnUpdateSaveProject(wxUpdateUIEvent& event);
    void OnUpdateRunImport(wxUpdateUIEvent& event);
    void OnUpdateDatabaseCommands(wxUpdateUIEvent& event);
    void OnUpdateTableCommands(wxUpdateUIEvent& event);
    void OnUpdateMapAutomatically(wxUpdateUIEvent& event);
    void OnUpdateClearMapping(wxUpdateUIEvent& event);
    void OnUpdateRemoveVirtualColumn(wxUpdateUIEvent& event);
    void OnUpdateNodeCommands(wxUpdateUIEvent& event);
    void OnUpdateMapMasterColumns(wxUpdateUIEvent& event);
    // The input tree's selection changed: the properties grid follows it.
    void OnInputTreeSelChanged(wxTreeEvent& event);
    // Shows a tree's pop-up menu; by default the toolkit's, which waits for a choice.
    // Tests put in their own, to see the menu the right-click built.
    void setPopupMenuShower(std::function<void(wxMenu&)> shower);
    void showPopupMenu(wxMenu& menu);
    wxDECLARE_EVENT_TABLE();
public:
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
    // "Cannot open project file." with the wizard's reason under it.
    void showCannotOpenProject();

    void OnInputTreeRightClick(wxContextMenuEvent& event);
    void OnDatabaseTreeRightClick(wxContextMenuEvent& event);
    // A pane is about to close: it never does; a floating one docks back instead.
    void OnPaneClose(wxAuiManagerEvent& event);

    XmlInputDocument xmlInput;         // the XML input as it was last loaded
    FileStamp analysedStamp;           // the input file as the input tree's analysis read it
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
    std::unique_ptr<RunDialogs> runDialogs;
    bool running = false;              // a run is under way: commands are refused
    bool runCommitted = false;         // the last run's import was committed
    // While the unattended run applies its project: where errors also go as lines.
    UnattendedMessages* unattendedMessages = nullptr;
    // (end of run state)

    // State of the properties grid.
    wxTreeItemId propertiesItem;       // the input item whose rows the grid shows
    void OnInputTreeDeleteItem(wxTreeEvent& event);
    // Rows of the two kinds of node, and their parts.
    void addTableNodeRows(const NodeData& node);
    void addColumnNodeRows(const wxTreeItemId& item, const NodeData& node,
                           const NodeData& parentNode);
    wxString mappedTypeText(const NodeData& node, const wxString& tableName,
                            const wxTreeItemId& item) const;
    static wxString nullsText(const NodeData& node, const NodeData& parentNode);
    void addChoiceRow(const wxString& label, const wxString& value,
                      const wxArrayString& entries);
    wxArrayString tableChoices() const;
    wxArrayString columnChoices(const wxString& tableName) const;
    // The flows of the table and column choices.
    void applyTableChoice(wxGridEvent& event, int row, const wxTreeItemId& item,
                          NodeData& node, wxString value);
    void applyColumnChoice(wxGridEvent& event, int row, const wxTreeItemId& item,
                           NodeData& node, wxString value);
    // What the node's options decide shown again: its suggested type and NULL share in
    // its label and in the grid, and its shortest value in the grid.
    void showOptionFigures(const wxTreeItemId& item, const NodeData& node);
    // After a change of how the node reads its values: its suggestion found again (from
    // the input when its kept values cannot tell) and shown. When that needs the input
    // file and the file has changed since its analysis, the whole file is analysed
    // again (analyseInputAgain): item and node are gone then, unless it failed.
    void followReadOptions(const wxTreeItemId& item, NodeData& node);
    // Maps each leaf of the table node item to the column of tableItem named by the
    // leaf's input name (or, byIdentifier, by the name the new table gave it); a leaf
    // without such a column keeps its mapping.
    void mapLeaves(const wxTreeItemId& item, const wxTreeItemId& tableItem, bool byIdentifier,
                   bool exact);
    void replaceGridChoices(int row, const wxArrayString& entries);
    void selectDatabaseItem(const wxTreeItemId& item);
    // (end of properties grid state)

    // State of the project commands and the wizard.
    class MainWizard* wizard = nullptr; // the current setup wizard, owned by the frame
    bool projectApplied = false;       // the trees and settings hold an applied project
    bool applyRepaired = false;        // the last apply reported or dropped something
    wxString inputRefusal;             // why the last apply did not read the input
    int unattendedExitStatus = -1;     // what the unattended run ends the process with
    int commitsWhenTheRunEnded = -1;   // SignalShutdown::commitsMade then; -1 before
    void OnCloseUnattended(wxCloseEvent& event);
    // What closing the window ends the unattended run's process with; a signal then
    // ends it with the same status.
    void setUnattendedExitStatus(int status);
    // (end of project state)

    // State of menus and toolbar.
    std::function<void(wxMenu&)> popupMenuShower;  // empty: the toolkit's pop-up
    // (end of menu state)
};

// The tree item under a context-menu event's position, selected; else the tree's
// current selection (possibly a null item), left as it is.
wxTreeItemId hitTestAndSelect(wxTreeCtrl* tree, const wxContextMenuEvent& event);
