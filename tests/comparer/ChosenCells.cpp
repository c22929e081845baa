/*
 * Drives the comparer grid and its buttons by handing events straight to their handlers, and
 * reports which cells look chosen in two ways: from the grid's selection and the table's cell
 * colours, and from the pixels the X server shows. The screen is read again and again until two
 * readings agree, because painting can lag behind the change.
 */
#include "ChosenCells.h"

#include "TopLevelWindows.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "comparer/DataGrid.h"
#include "comparer/DataGridTable.h"

bool enabled(wxButton* button)
{
    // The handler sets the event's enabled state, and that state is returned as it stands after
    // processing.
    wxUpdateUIEvent event(button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    return event.GetEnabled();
}

void press(wxButton* button)
{
    // The command event goes straight to the handler, bypassing any disabled state, so the command
    // runs even when update-UI would grey the button out.
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void clickCell(wxGrid& grid, int row, int col)
{
    // Aim 3 pixels inside the cell's top-left corner, converted to window coordinates so that a
    // scrolled grid is hit on the intended cell.
    const wxPoint at = grid.CalcScrolledPosition(grid.CellToRect(row, col).GetPosition())
                       + wxPoint(3, 3);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        // Only the down event reports the left button as held.
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(grid.GetGridWindow());
        grid.GetGridWindow()->GetEventHandler()->ProcessEvent(event);
    }
}

std::vector<std::string> cellsDrawnSelected(DataGrid& grid)
{
    std::vector<std::string> out;
    DataGridTable* table = grid.getDataGridTable();
    for (int row = 0; row < grid.GetNumberRows(); ++row)
        for (int col = 0; col < grid.GetNumberCols(); ++col)
        {
            // A covered cell is skipped so that a merged cell counts once, as its upper cell.
            if (table->isCoveredCell(row, col))
                continue;
            // A cell drawn in the selection background by the table counts too, even when the grid
            // does not hold it as selected.
            wxGridCellAttr* attr = table->GetAttr(row, col, wxGridCellAttr::Any);
            const bool drawn = grid.IsInSelection(row, col)
                               || attr->GetBackgroundColour() == grid.GetSelectionBackground();
            // Releases the reference that GetAttr handed over.
            attr->DecRef();
            if (drawn)
                out.push_back(std::to_string(row) + ":" + std::to_string(col));
        }
    return out;
}

namespace
{
// The cells shown in a colour of the selection in one reading of the screen.
std::vector<std::string> cellsShownChosenNow(DataGrid& grid)
{
    const wxImage shown = testing_support::shownClientArea(grid.GetGridWindow());
    std::vector<std::string> out;
    if (!shown.IsOk())
    {
        ADD_FAILURE() << "the grid could not be read from the screen";
        return out;
    }
    // Packs a colour as 0xRRGGBB, e.g. (255, 0, 16) gives 0xFF0010, to compare with the packed
    // pixels below.
    auto rgb = [](const wxColour& colour) {
        return (unsigned long)colour.Red() << 16 | (unsigned long)colour.Green() << 8 | colour.Blue();
    };
    const unsigned long chosen[] = {rgb(grid.GetSelectionBackground()),
                                    rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW))};
    // Within the frame the cursor's cell gets and the grid lines.
    const int frame = 3;
    DataGridTable* table = grid.getDataGridTable();
    for (int row = 0; row < grid.GetNumberRows(); ++row)
        for (int col = 0; col < grid.GetNumberCols(); ++col)
        {
            if (table->isCoveredCell(row, col))
                continue;
            const wxRect rect = grid.CellToRect(row, col);
            // An 80x20 cell shrinks to 74x14 and is clipped to the captured image.
            const wxRect inside = wxRect(grid.CalcScrolledPosition(rect.GetPosition()), rect.GetSize())
                                      .Deflate(frame)
                                      .Intersect(wxRect(shown.GetSize()));
            if (inside.IsEmpty())
                continue;
            int inChosenColour = 0;
            for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
            {
                // Image data is row-major at 3 bytes per pixel.
                const unsigned char* rgb = shown.GetData() + 3 * (y * shown.GetWidth() + inside.GetLeft());
                for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x, rgb += 3)
                {
                    const unsigned long colour = (unsigned long)rgb[0] << 16 | (unsigned long)rgb[1] << 8 | rgb[2];
                    inChosenColour += colour == chosen[0] || colour == chosen[1];
                }
            }
            // More than half must match, e.g. 519 of 1036 pixels.
            if (2 * inChosenColour > inside.GetWidth() * inside.GetHeight())
                out.push_back(std::to_string(row) + ":" + std::to_string(col));
        }
    return out;
}
} // namespace

std::vector<std::string> cellsShownChosen(DataGrid& grid)
{
    // Read until two readings agree: the toolkit may paint some of it a moment later.
    grid.GetGridWindow()->Refresh();
    std::vector<std::string> cells = cellsShownChosenNow(grid);
    // At most 50 more readings; if none matches the one before it, the last reading is returned.
    for (int reading = 0; reading < 50; ++reading)
    {
        wxYield();
        std::vector<std::string> again = cellsShownChosenNow(grid);
        if (again == cells)
            break;
        cells = std::move(again);
        wxMilliSleep(20);
    }
    return cells;
}
