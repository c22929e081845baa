#include "comparer/DataGrid.h"

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "comparer/DataGridTable.h"
#include "database/DataGridRowBuffer.h"
#include "toolkit/MessageBox.h"

// The pop-up's only item has the id wxID_COPY, so choosing it comes back here as a menu event for
// OnCopy.
wxBEGIN_EVENT_TABLE(DataGrid, BaseGrid)
    EVT_CONTEXT_MENU(DataGrid::OnContextMenu)
    EVT_GRID_CELL_RIGHT_CLICK(DataGrid::OnCellRightClick)
    EVT_KEY_DOWN(DataGrid::OnKeyDown)
    EVT_MENU(wxID_COPY, DataGrid::OnCopy)
    EVT_GRID_SELECT_CELL(DataGrid::OnSelectCell)
    EVT_GRID_RANGE_SELECTED(DataGrid::OnRangeSelected)
wxEND_EVENT_TABLE()

DataGrid::DataGrid(wxWindow* parent, wxWindowID id)
    : BaseGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxWANTS_CHARS, "grid")
{
    EnableEditing(false);
    SetRowLabelSize(60);
    EnableDragRowSize(false);
    SetGridLineColour(*wxLIGHT_GREY);
    SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    fitRowsToFonts();
    // Bound on the window itself, so that it comes before the toolkit's own painting.
    GetGridWindow()->Bind(wxEVT_PAINT, &DataGrid::OnPaintCells, this);
}

DataGrid::~DataGrid() = default;

void DataGrid::fitRowsToFonts()
{
    wxScreenDC dc;
    dc.SetFont(GetLabelFont());
    // Example: with a character height of 15 pixels, labels are 22 high and rows 20, and one
    // scroll line is one row.
    SetColLabelSize(dc.GetCharHeight() + 7);
    dc.SetFont(GetDefaultCellFont());
    const int height = dc.GetCharHeight() + 5;
    SetRowMinimalAcceptableHeight(height);
    SetDefaultRowSize(height, true);
    SetScrollLineY(height);
}

DataGridTable* DataGrid::getDataGridTable() const
{
    return dynamic_cast<DataGridTable*>(GetTable());
}

void DataGrid::sizeColumnsOver(int rowLimit)
{
    wxClientDC dc(GetGridWindow());
    // Each cell is measured with its own attribute, as GetAttr gives it, and that attribute's
    // renderer. Example: a 40-pixel label and a widest cell of 85 give a width of 95, which is
    // also the column's minimal width.
    const int rows = std::min(rowLimit, GetNumberRows());
    const int margin = 10;
    for (int col = 0; col < GetNumberCols(); ++col)
    {
        dc.SetFont(GetLabelFont());
        int width = dc.GetTextExtent(GetColLabelValue(col)).x;
        for (int row = 0; row < rows; ++row)
        {
            const wxGridCellAttrPtr attr = GetCellAttrPtr(row, col);
            const wxGridCellRendererPtr renderer = attr->GetRendererPtr(this, row, col);
            width = std::max(width, renderer->GetBestSize(*this, *attr, dc, row, col).x);
        }
        width += margin;
        SetColMinimalWidth(col, width);
        SetColSize(col, width);
    }
}

bool DataGrid::forEachSelectedRow(const std::function<bool(int)>& visit) const
{
    const int lastCol = GetNumberCols() - 1;
    bool any = false;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
    {
        // Blocks that leave out any column are cells, not rows, and are passed over.
        if (block.GetLeftCol() != 0 || block.GetRightCol() != lastCol)
            continue;
        for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row)
        {
            any = true;
            if (!visit(row))
                return false;
        }
    }
    if (!any)
    {
        const int row = standInRow();
        if (row >= 0)
            return visit(row);
    }
    return true;
}

bool DataGrid::hasWholeRowSelected() const
{
    const int lastCol = GetNumberCols() - 1;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
        if (block.GetLeftCol() == 0 && block.GetRightCol() == lastCol)
            return true;
    return false;
}

int DataGrid::standInRow() const
{
    const int row = GetGridCursorRow(), col = GetGridCursorCol();
    if (!cursorChosen || row < 0 || col < 0 || row >= GetNumberRows())
        return -1;
    // A whole-row selection names the rows itself, and a cursor outside a selection of cells
    // stands in for nothing. Example: with cells (2, 1) to (3, 2) selected, a cursor at (3, 2)
    // gives row 3 and a cursor at (7, 0) gives -1.
    if (IsSelection() && (hasWholeRowSelected() || !IsInSelection(row, col)))
        return -1;
    return row;
}

bool DataGrid::cursorCellStandsIn() const
{
    return cursorChosen && !IsSelection() && GetGridCursorRow() >= 0 && GetGridCursorCol() >= 0;
}

bool DataGrid::isStandInCell(int row, int col) const
{
    if (row != standInRow())
        return false;
    const DataGridTable* table = getDataGridTable();
    // This is an equality test, not a bit test: only a row whose state equals
    // stateBit(RecordState::Different) narrows to the cursor's column.
    if (table && table->getRowState(row) == stateBit(RecordState::Different))
        return col == GetGridCursorCol();
    return true;
}

void DataGrid::forgetChoice()
{
    // First: the cursor would stand in for the selection the moment it goes, and the
    // grid looks at the cells it clears.
    cursorChosen = false;
    ClearSelection();
    GetGridWindow()->Refresh();
}

void DataGrid::rowsDeleted(int position, int count)
{
    // Before the grid is told: it moves the cursor and looks at the cell it moves to
    // while it is told.
    cursorChosen = false;
    wxGridTableMessage message(GetTable(), wxGRIDTABLE_NOTIFY_ROWS_DELETED, position, count);
    // While the message is processed, a cursor move made by the grid fires OnSelectCell, which
    // must not count it as the user's.
    rowsLeaving = true;
    ProcessTableMessage(message);
    rowsLeaving = false;
    GetGridWindow()->Refresh();
}

void DataGrid::OnSelectCell(wxGridEvent& event)
{
    // The cursor moves once the event is handled: the painting that follows shows the
    // row it stands in for. When the last row goes, the grid moves the cursor to the
    // row above by itself: no choice of the user's.
    if (!rowsLeaving)
        cursorChosen = true;
    GetGridWindow()->Refresh();
    event.Skip();
}

void DataGrid::OnPaintCells(wxPaintEvent& event)
{
    // Skip after clearing lets the toolkit paint as usual, asking GetAttr afresh for each cell.
    ClearAttrCache();
    event.Skip();
}

void DataGrid::OnRangeSelected(wxGridRangeSelectEvent& event)
{
    // A selection appearing or going decides whether the cursor stands in, which changes cells
    // outside the range too.
    GetGridWindow()->Refresh();
    event.Skip();
}

std::vector<int> DataGrid::getSelectedRows() const
{
    std::vector<int> rows;
    forEachSelectedRow([&rows](int row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

void DataGrid::widenSelection(Widen what)
{
    const bool wholeRows = what == Widen::rows;
    const int lastRow = GetNumberRows() - 1, lastCol = GetNumberCols() - 1;
    // The blocks are copied first because SelectRow and SelectCol change the selection being
    // looked at.
    std::vector<wxGridBlockCoords> blocks;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
    {
        // Rows and columns selected as a whole are not looked at; they stay as they are.
        const bool wholeRowBlock = block.GetLeftCol() == 0 && block.GetRightCol() == lastCol;
        const bool wholeColBlock = block.GetTopRow() == 0 && block.GetBottomRow() == lastRow;
        if (!wholeRowBlock && !wholeColBlock)
            blocks.push_back(block);
    }
    // No block or cell besides them: the cursor's cell is the one to widen.
    if (blocks.empty())
    {
        const int row = GetGridCursorRow(), col = GetGridCursorCol();
        if (row < 0 || col < 0)
            return;
        blocks.emplace_back(row, col, row, col);
    }
    for (const wxGridBlockCoords& block : blocks)
    {
        // The true argument adds to the selection. Example: block (2, 1) to (4, 3) with
        // Shift+Space selects rows 2, 3 and 4; with Ctrl+Space it selects columns 1, 2 and 3.
        if (wholeRows)
            for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row)
                SelectRow(row, true);
        else
            for (int col = block.GetLeftCol(); col <= block.GetRightCol(); ++col)
                SelectCol(col, true);
    }
}

wxString DataGrid::copyText()
{
    DataGridTable* table = getDataGridTable();
    if (!table)
        return wxString();
    // Only the rows some selected block reaches are looked at, not the whole grid.
    int top = GetNumberRows(), bottom = -1;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
    {
        top = std::min(top, block.GetTopRow());
        bottom = std::max(bottom, block.GetBottomRow());
    }
    // With no block, the text is the cursor cell alone; a cursor at -1 gives an empty text, which
    // DataGridTable::GetValue returns for cells off the table.
    if (bottom < 0)
        return table->GetValue(GetGridCursorRow(), GetGridCursorCol());
    wxString text;
    const int cols = GetNumberCols();
    // Rows with no selected cell add nothing, not even a line end. Example: cells (1, 0) to (1, 1)
    // and (3, 2) holding A, B and C give A TAB B CR LF C CR LF.
    for (int row = std::max(top, 0); row <= bottom && row < GetNumberRows(); ++row)
    {
        bool any = false;
        for (int col = 0; col < cols; ++col)
        {
            if (!IsInSelection(row, col))
                continue;
            if (any)
                text += '\t';
            text += table->GetValue(row, col);
            any = true;
        }
        if (any)
            text += "\r\n";
    }
    return text;
}

void DataGrid::OnCopy(wxCommandEvent&)
{
    if (!getDataGridTable())
        return;
    wxString text;
    {
        wxBusyCursor busy;
        text = copyText();
    }
    copyToClipboard(text);
}

bool DataGrid::copyToClipboard(const wxString& text)
{
    // The locker opens the clipboard and closes it when it goes out of scope; SetData takes
    // ownership of the data object.
    wxClipboardLocker locker;
    if (!locker)
    {
        showMessageBox(_("Cannot open clipboard"), _("Error"), wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    if (!wxTheClipboard->SetData(new wxTextDataObject(text)))
    {
        showMessageBox(_("Cannot write to clipboard"), _("Error"), wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    return true;
}

void DataGrid::showCopyMenu(int x, int y)
{
    wxMenu menu;
    menu.Append(wxID_COPY, _("Copy"));
    PopupMenu(&menu, x, y);
}

void DataGrid::OnContextMenu(wxContextMenuEvent&)
{
    // The menu opens at the mouse pointer, whatever opened the context menu.
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    showCopyMenu(point.x, point.y);
}

void DataGrid::OnCellRightClick(wxGridEvent& event)
{
    showCopyMenu(event.GetPosition().x, event.GetPosition().y);
}

void DataGrid::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE)
    {
        const int modifiers = event.GetModifiers();
        // Only exactly Ctrl or exactly Shift counts; other combinations and all other keys go on
        // to the grid's own handling.
        if (modifiers == wxMOD_CONTROL)
        {
            widenSelection(Widen::columns);
            return;
        }
        if (modifiers == wxMOD_SHIFT)
        {
            widenSelection(Widen::rows);
            return;
        }
    }
    event.Skip();
}
