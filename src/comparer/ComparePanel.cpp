/*
 * Shows one compared table. The constructor stacks a legend, an optional note about unmatched
 * records, a grid over the store, a hidden search bar and a button row. Update-UI handlers enable
 * each write-back button from the grid's current selection. Insert, update and delete build a
 * RowWriter over the grid's table with the current prompt and the chosen rows. afterWriteBack then
 * clears the choice and redraws the grid and the legend, whose counts are read from the store at
 * paint time.
 */
#include "comparer/ComparePanel.h"

#include <map>
#include <set>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include "comparer/DataGrid.h"
#include "comparer/DataGridTable.h"
#include "comparer/RowWriter.h"
#include "comparer/WriteBackPrompt.h"
#include "database/GridRowStore.h"
#include "toolkit/TextWrap.h"

namespace
{
// The rows of the first 100 decide a column's width, however long the table.
const int sizedRows = 100;

// Pairs a record state with the swatch colour drawn beside its count in the legend.
struct LegendEntry
{
    RecordState state;
    wxColour colour;
};
// The background colours the grid gives the rows of each state; for Different, that of
// a differing cell in the input row of a pair.
const LegendEntry legendEntries[] = {
    {RecordState::Identical, wxColour(204, 255, 204)},
    {RecordState::Different, wxColour(255, 255, 204)},
    {RecordState::New, wxColour(255, 204, 204)},
    {RecordState::NotInInputFile, wxColour(224, 224, 255)},
};
} // namespace

ComparePanel::ComparePanel(wxWindow* parent, GridRowStore* store, const wxString& tableName)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      store(store), tableName(tableName)
{
    // The content sizer stacks legend, note, grid, search bar and buttons top to bottom. The outer
    // sizer adds a 10-pixel margin all round.
    auto* outerSizer = new wxBoxSizer(wxVERTICAL);
    contentSizer = new wxBoxSizer(wxVERTICAL);

    legendPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    wxFont legendFont = legendPanel->GetFont();
    legendFont.SetWeight(wxFONTWEIGHT_NORMAL);
    legendPanel->SetFont(legendFont);
    {
        // Text height plus descent and leading of a tall and a descending letter sets the legend's
        // minimum height, so its painted line is not clipped. 50 is only a minimum width.
        wxClientDC dc(legendPanel);
        dc.SetFont(legendFont);
        wxCoord width, height, descent, leading;
        dc.GetTextExtent("Mq", &width, &height, &descent, &leading);
        legendPanel->SetMinSize(wxSize(50, height + descent + leading));
    }
    contentSizer->Add(legendPanel, 0, wxEXPAND);
    // Without such records the note is never made and unknownRowsNote stays null.
    if (store->getRecordsOfUnknownRows() > 0)
    {
        unknownRowsNote = new wxStaticText(this, wxID_ANY, wxEmptyString);
        unknownRowsNote->SetLabelText(
            wrapText(unknownRowsText(), unknownRowsNote->GetFont(), 0, false));
        contentSizer->Add(unknownRowsNote, 0, wxEXPAND | wxTOP, 5);
    }

    grid = new DataGrid(this, wxID_ANY);
    // The grid takes ownership of the table. Cell selection lets the update command act on single
    // differing cells, not only whole rows.
    grid->SetTable(new DataGridTable(store), true, wxGrid::wxGridSelectCells);
    // Held to the end of the constructor, so the busy cursor covers column sizing and the layout
    // that follows.
    wxBusyCursor busy;
    // Sized over the first rows ourselves: the grid keeps the row count it had when
    // the table was set, so a row cap switched on now would not shorten its measuring.
    grid->sizeColumnsOver(sizedRows);
    contentSizer->Add(grid, 1, wxEXPAND | wxTOP | wxBOTTOM, 5);

    createSearchBar();
    contentSizer->Add(searchSizer, 0, wxEXPAND);
    // Added, then hidden with its children, so the toggle button can show it later in its place.
    contentSizer->Show(searchSizer, false, true);

    auto* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    searchToggle = new wxToggleButton(this, wxID_ANY, _("&Search"), wxDefaultPosition, wxDefaultSize,
                                      0, wxDefaultValidator, "check");
    buttonSizer->Add(searchToggle, 0, wxRIGHT | wxTOP, 5);
    buttonSizer->AddStretchSpacer(1);
    insertButton = new wxButton(this, wxID_ANY, _("I&nsert"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    buttonSizer->Add(insertButton, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    updateButton = new wxButton(this, wxID_ANY, _("&Update"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    buttonSizer->Add(updateButton, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    deleteButton = new wxButton(this, wxID_ANY, _("&Delete"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    buttonSizer->Add(deleteButton, 0, wxLEFT | wxTOP, 5);
    contentSizer->Add(buttonSizer, 0, wxEXPAND);

    outerSizer->Add(contentSizer, 1, wxEXPAND | wxALL, 10);
    SetSizer(outerSizer);
    Layout();
    outerSizer->Fit(this);

    // Bound once every control exists. The update-UI handlers re-evaluate each button's enabled
    // state as the toolkit refreshes its interface.
    searchToggle->Bind(wxEVT_TOGGLEBUTTON, &ComparePanel::OnToggleSearchBar, this);
    insertButton->Bind(wxEVT_BUTTON, &ComparePanel::OnInsert, this);
    insertButton->Bind(wxEVT_UPDATE_UI, &ComparePanel::OnUpdateInsert, this);
    updateButton->Bind(wxEVT_BUTTON, &ComparePanel::OnUpdateRows, this);
    updateButton->Bind(wxEVT_UPDATE_UI, &ComparePanel::OnUpdateUpdateRows, this);
    deleteButton->Bind(wxEVT_BUTTON, &ComparePanel::OnDelete, this);
    deleteButton->Bind(wxEVT_UPDATE_UI, &ComparePanel::OnUpdateDelete, this);
    legendPanel->Bind(wxEVT_PAINT, &ComparePanel::OnPaintLegend, this);
}

ComparePanel::~ComparePanel() = default;

// ---------------------------------------------------------------- legend

std::vector<wxString> ComparePanel::legendTexts() const
{
    // The heading comes first, then one text per legend entry in the same order, so the painter
    // pairs texts[i + 1] with legendEntries[i].
    std::vector<wxString> texts{_("Showing records that are:")};
    for (const LegendEntry& entry : legendEntries)
    {
        // Made unsigned to match the %u in the format strings.
        const unsigned count = unsigned(store->getStateCount(entry.state));
        switch (entry.state)
        {
        case RecordState::Identical:
            texts.push_back(wxString::Format(_("Identical (%u)"), count));
            break;
        case RecordState::Different:
            // Two rows per different record: the input row and the table row.
            texts.push_back(wxString::Format(_("Different (%u)"), count / 2));
            break;
        case RecordState::New:
            texts.push_back(wxString::Format(_("New (%u)"), count));
            break;
        case RecordState::NotInInputFile:
            texts.push_back(wxString::Format(_("Not found in input file (%u)"), count));
            break;
        }
    }
    return texts;
}

void ComparePanel::OnPaintLegend(wxPaintEvent& event)
{
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return;
    wxPaintDC dc(window);
    const std::vector<wxString> texts = legendTexts();
    int x = 0, height = 0;
    // The heading is drawn at x 0 and also yields the line height. Each box is centred on it: with
    // a height of 17, the 13-pixel box goes at y (17 - 13) / 2 = 2.
    drawLegendText(dc, texts[0], x, &height);
    for (size_t i = 0; i < std::size(legendEntries); ++i)
    {
        drawLegendBox(dc, x, (height - 13) / 2, legendEntries[i].colour);
        drawLegendText(dc, texts[i + 1], x);
    }
}

// Draws at the current x on the top edge, then advances x past the text plus a 15-pixel gap. The
// height is written only when a pointer is given.
void ComparePanel::drawLegendText(wxDC& dc, const wxString& text, int& x, int* height)
{
    wxFont font = dc.GetFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    dc.SetFont(font);
    dc.DrawText(text, x, 0);
    const wxSize size = dc.GetTextExtent(text);
    if (height)
        *height = size.y;
    x += size.x + 15;
}

// A 13-pixel square with a grey outline. x advances 18: the box plus a 5-pixel gap before its
// text.
void ComparePanel::drawLegendBox(wxDC& dc, int& x, int y, const wxColour& colour)
{
    dc.SetPen(wxPen(wxColour(117, 117, 117), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, 13, 13);
    x += 18;
}

// ---------------------------------------------------------------- writing rows back

WriteBackPrompt& ComparePanel::prompt()
{
    // A prompt set through setWriteBackPrompt takes precedence. Otherwise message boxes over this
    // panel are made on first need and kept for the panel's lifetime.
    if (writePrompt)
        return *writePrompt;
    if (!defaultPrompt)
        defaultPrompt = std::make_unique<WriteBackMessageBoxes>(this);
    return *defaultPrompt;
}

// state is a state bit. The callback answers false at a selected row in that state, and the walk's
// result is negated, so this is true when such a row is among those selected. Without a table it
// is false.
bool ComparePanel::hasSelectedRowInState(int state) const
{
    DataGridTable* table = grid->getDataGridTable();
    if (!table)
        return false;
    return !grid->forEachSelectedRow([&](int row) { return table->getRowState(row) != state; });
}

// Without a selection, only the cursor cell counts, and only when it stands in for a choice. With
// one, the first updatable cell in any selected block is enough.
bool ComparePanel::canUpdate() const
{
    DataGridTable* table = grid->getDataGridTable();
    if (!table)
        return false;
    if (!grid->IsSelection())
        return grid->cursorCellStandsIn()
               && table->isUpdatableCell(grid->GetGridCursorRow(), grid->GetGridCursorCol());
    for (const wxGridBlockCoords& block : grid->GetSelectedBlocks())
        for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row)
            for (int col = block.GetLeftCol(); col <= block.GetRightCol(); ++col)
                if (table->isUpdatableCell(row, col))
                    return true;
    return false;
}

void ComparePanel::OnUpdateInsert(wxUpdateUIEvent& event)
{
    event.Enable(hasSelectedRowInState(stateBit(RecordState::New)));
}

void ComparePanel::OnUpdateDelete(wxUpdateUIEvent& event)
{
    event.Enable(hasSelectedRowInState(stateBit(RecordState::NotInInputFile)));
}

void ComparePanel::OnUpdateUpdateRows(wxUpdateUIEvent& event)
{
    event.Enable(canUpdate());
}

// The order matters: the highlight is reset to the no-cell position (-1, -1), the grid is redrawn
// from the store, and the legend repaint recounts the states.
void ComparePanel::afterWriteBack()
{
    // Rows that left took the selection with them (DataGridTable); a command that
    // removed none clears it too, and the cursor no longer stands in for a choice:
    // nothing stays chosen for the next command without the user's doing.
    grid->forgetChoice();
    if (DataGridTable* table = grid->getDataGridTable())
        table->setHighlightedCell(-1, -1);
    grid->ForceRefresh();
    legendPanel->Refresh();
}

// command is the RowWriter member to run on the selected rows; its returned count is not used
// here. The inner scope ends the writer and the busy cursor before the refresh.
void ComparePanel::writeChosenRows(int (RowWriter::*command)(const std::vector<int>&))
{
    DataGridTable* table = grid->getDataGridTable();
    if (!table)
        return;
    {
        wxBusyCursor busy;
        RowWriter writer(*table, tableName, prompt());
        (writer.*command)(grid->getSelectedRows());
    }
    afterWriteBack();
}

void ComparePanel::insertChosenRows()
{
    writeChosenRows(&RowWriter::insertRows);
}

wxString ComparePanel::unknownRowsText() const
{
    return wxString::Format(_("%d record(s) of the input file could not be matched with the "
                              "table: their key could not be read, or their rows could not be "
                              "looked up. Which table rows they name is not known, so a row "
                              "shown as \"Not found in input file\" may still be in the file."),
                            store->getRecordsOfUnknownRows());
}

// The question is asked only when some records were unmatched and the choice includes rows shown
// as not in the input file. The set counts each row once. For example, blocks over rows 3 to 5 and
// 4 to 6, all in that state, give 4 rows.
bool ComparePanel::deleteMayProceed()
{
    if (store->getRecordsOfUnknownRows() == 0)
        return true;
    DataGridTable* table = grid->getDataGridTable();
    std::set<int> rows;
    grid->forEachSelectedRow([&](int row) {
        if (table && table->getRowState(row) == stateBit(RecordState::NotInInputFile))
            rows.insert(row);
        return true;
    });
    if (rows.empty())
        return true;
    return prompt().confirmDelete(
        _("Delete rows that may be in the input file?"),
        unknownRowsText() + "\n\n"
            + wxString::Format(_("Delete the %d chosen row(s) from table %s all the same?"),
                               int(rows.size()), tableName));
}

void ComparePanel::deleteChosenRows()
{
    // Declined, nothing changes: what was chosen stays chosen.
    if (!deleteMayProceed())
        return;
    writeChosenRows(&RowWriter::deleteRows);
}

void ComparePanel::updateChosenCells()
{
    DataGridTable* table = grid->getDataGridTable();
    if (!table)
        return;
    std::vector<RowWriter::RowCells> rows;
    // With no selection, only the cursor cell is taken. If the cursor does not stand in, the else
    // branch finds no blocks, so nothing is written but the choice is still cleared.
    const bool cursorOnly = !grid->IsSelection();
    if (cursorOnly && grid->cursorCellStandsIn())
    {
        const int row = grid->GetGridCursorRow(), col = grid->GetGridCursorCol();
        if (table->isUpdatableCell(row, col))
            rows.push_back({row, {col}});
    }
    else
    {
        // The selected cells that differ in an input row, by row, columns in order.
        std::map<int, std::set<int>> cells;
        for (const wxGridBlockCoords& block : grid->GetSelectedBlocks())
            for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row)
                for (int col = block.GetLeftCol(); col <= block.GetRightCol(); ++col)
                    if (table->isUpdatableCell(row, col))
                        cells[row].insert(col);
        // The map orders rows and the set orders and deduplicates columns. For example, blocks
        // (row 2, cols 3 to 4) and (row 2, col 1) become one entry: row 2 with columns 1, 3 and 4.
        for (const auto& [row, cols] : cells)
            rows.push_back({row, std::vector<int>(cols.begin(), cols.end())});
    }
    if (!rows.empty())
    {
        wxBusyCursor busy;
        // The second argument tells the writer whether the cells came from a selection rather than
        // the cursor alone.
        RowWriter(*table, tableName, prompt()).updateRows(rows, !cursorOnly);
    }
    afterWriteBack();
}

// Each button runs the public command of the same name, so the commands can also be called without
// an event.
void ComparePanel::OnInsert(wxCommandEvent&)
{
    insertChosenRows();
}

void ComparePanel::OnUpdateRows(wxCommandEvent&)
{
    updateChosenCells();
}

void ComparePanel::OnDelete(wxCommandEvent&)
{
    deleteChosenRows();
}
