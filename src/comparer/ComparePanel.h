#pragma once

#include <memory>
#include <vector>

#include <wx/panel.h>

class DataGrid;
class DataGridTable;
class GridRowStore;
class RowWriter;
class WriteBackPrompt;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxDC;
class wxFlexGridSizer;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// One tab of the data comparer window: the result of comparing the input with one
// table. A legend counts the rows of each record state (and, below it, a note says
// when records were not compared whose table rows are not known), the grid shows the
// rows, a search bar (hidden at first) finds cells, and "I&nsert", "&Update" and
// "&Delete" write chosen rows back to the table.
class ComparePanel : public wxPanel
{
public:
    // The store is not owned; the grid's table empties it when the panel goes.
    ComparePanel(wxWindow* parent, GridRowStore* store, const wxString& tableName);
    ~ComparePanel() override;

    // The questions the write-back asks; message boxes over the panel unless replaced.
    void setWriteBackPrompt(WriteBackPrompt* prompt) { writePrompt = prompt; }

    // The legend's texts in drawing order, with the counts read from the store now.
    std::vector<wxString> legendTexts() const;
    // Below the legend, when the comparison could not tell which table rows some
    // records name; null otherwise.
    wxStaticText* getUnknownRowsNote() const { return unknownRowsNote; }

    // The search: from the grid cursor, in direction +1 (next) or -1 (previous), the
    // next cell whose text meets the bar's condition. False when there is none.
    bool findNext(int direction, int& foundRow, int& foundCol);
    bool isSearchBarShown() const;

    // The commands, as their buttons run them.
    void insertChosenRows();
    void updateChosenCells();
    void deleteChosenRows();
    bool hasSelectedRowInState(int state) const;
    bool canUpdate() const;

    DataGrid* getGrid() const { return grid; }
    wxChoice* getColumnChoice() const { return columnChoice; }
    wxChoice* getConditionChoice() const { return conditionChoice; }
    wxTextCtrl* getSearchText() const { return searchText; }
    wxCheckBox* getCaseCheck() const { return caseCheck; }
    wxButton* getNextButton() const { return nextButton; }
    wxButton* getPreviousButton() const { return previousButton; }
    wxToggleButton* getSearchToggle() const { return searchToggle; }
    wxButton* getInsertButton() const { return insertButton; }
    wxButton* getUpdateButton() const { return updateButton; }
    wxButton* getDeleteButton() const { return deleteButton; }
    wxPanel* getLegendPanel() const { return legendPanel; }

    virtual void OnSearch(wxCommandEvent& event);
    virtual void OnUpdateSearch(wxUpdateUIEvent& event);
    virtual void OnToggleSearchBar(wxCommandEvent& event);
    virtual void OnInsert(wxCommandEvent& event);
    virtual void OnUpdateInsert(wxUpdateUIEvent& event);
    virtual void OnUpdateRows(wxCommandEvent& event);
    virtual void OnUpdateUpdateRows(wxUpdateUIEvent& event);
    virtual void OnDelete(wxCommandEvent& event);
    virtual void OnUpdateDelete(wxUpdateUIEvent& event);
    virtual void OnPaintLegend(wxPaintEvent& event);

private:
    void createSearchBar();
    // After a command: no selection, no highlight, and the legend and grid show the
    // store anew.
    void afterWriteBack();
    void writeChosenRows(int (RowWriter::*command)(const std::vector<int>&));
    // What is said of the records whose table rows are not known.
    wxString unknownRowsText() const;
    // Asks before rows that may be in the input file are deleted; true to go on.
    bool deleteMayProceed();
    WriteBackPrompt& prompt();
    static void drawLegendText(wxDC& dc, const wxString& text, int& x, int* height = nullptr);
    static void drawLegendBox(wxDC& dc, int& x, int y, const wxColour& colour);

    GridRowStore* store;
    wxString tableName;
    wxBoxSizer* contentSizer = nullptr;
    wxStaticText* findLabel = nullptr;
    wxChoice* columnChoice = nullptr;
    wxChoice* conditionChoice = nullptr;
    wxTextCtrl* searchText = nullptr;
    wxCheckBox* caseCheck = nullptr;
    wxButton* nextButton = nullptr;
    wxButton* previousButton = nullptr;
    wxFlexGridSizer* searchSizer = nullptr;
    wxPanel* legendPanel = nullptr;
    wxStaticText* unknownRowsNote = nullptr;
    DataGrid* grid = nullptr;
    wxToggleButton* searchToggle = nullptr;
    wxButton* insertButton = nullptr;
    wxButton* updateButton = nullptr;
    wxButton* deleteButton = nullptr;
    std::unique_ptr<WriteBackPrompt> defaultPrompt;
    WriteBackPrompt* writePrompt = nullptr;
};
