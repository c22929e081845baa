#include "engine/RecordDialog.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "engine/InputRecord.h"
#include "model/NodeData.h"
#include "model/MessageHandler.h"
#include "toolkit/BaseGrid.h"
#include "toolkit/CellTip.h"
#include "toolkit/ScreenRoom.h"
#include "toolkit/ScrolledText.h"
#include "toolkit/TextWrap.h"
#include "toolkit/VisibleText.h"

namespace
{
// The window is sized for this many rows; later rows are reached by scrolling.
const int rowsLaidOut = 12;
// Around the controls and between them.
const int border = 5;
// GTK shows a tooltip a few pixels beside the pointer (farther with a large cursor) and
// draws padding and a border around its text: room kept beside the text's, besides the
// line that cellTip keeps.
const int tipPointerGap = 24;
const int tipFrameLines = 2;
}

RecordDialog::RecordDialog(const InputRecord& record, const wxString& message, bool keysOnly,
                           bool allowSetNull)
    : wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, _("Warning")),
      message(message)
{
    SetEscapeId(wxID_CANCEL);
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTAB_TRAVERSAL | wxNO_BORDER);
    // A message wider or taller than the screen leaves (an engine error quoting a long
    // value) is broken between characters and scrolls, as a box's does.
    room = dialogRoom(this);
    messageText = new ScrolledText(panel);
    const int margins = 4 * border + std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 0);
    messageText->addLabel(wrapText(message, messageText->GetFont(),
                                   std::max(std::min(500, room.x - margins), 1), false),
                          messageText->GetFont());

    grid = new BaseGrid(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER);
    grid->CreateGrid(0, 1);
    grid->EnableEditing(false);
    grid->SetMargins(0, 0);
    grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetColLabelSize(1);
    grid->SetColLabelValue(0, wxString());
    grid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    wxFont labelFont = grid->GetLabelFont();
    labelFont.SetWeight(wxFONTWEIGHT_NORMAL);
    grid->SetLabelFont(labelFont);
    // A value wider than the room the screen leaves is cut with an ellipsis; the cell's
    // tooltip and Copy give it whole.
    grid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize(wxELLIPSIZE_END));
    grid->GetGridWindow()->Bind(wxEVT_MOTION, &RecordDialog::OnGridMotion, this);
    grid->Bind(wxEVT_KEY_DOWN, &RecordDialog::OnGridKey, this);
    Bind(wxEVT_CHAR_HOOK, &RecordDialog::OnCharHook, this);
    grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &RecordDialog::OnCellRightClick, this);

    wxScreenDC dc;
    int labelWidth = 0;
    int rows = 0;
    for (const auto& entry : record)
    {
        const NodeData* node = entry.first;
        // The own text of a record node is not a column of the table.
        if (node->dbName.empty() || record.isRecordNodeEntry(node)
            || (keysOnly && !node->isPrimaryKey()))
        {
            continue;
        }
        // A link's entry holds the value it took from its master (the prompt for a
        // failing column); every other node shows what the processors read for it.
        wxString text = entry.second;
        if (node->type != ntMasterLink && !record.getValue(node, text))
            text = "[null]";
        grid->AppendRows(1);
        grid->SetRowLabelValue(rows, node->dbName);
        grid->SetCellValue(rows, 0, visibleText(text));
        labelWidth = std::max(labelWidth, dc.GetTextExtent(node->dbName + "WW").GetWidth());
        if (++rows == rowsLaidOut)
            createButtons(grid, labelWidth, allowSetNull);
    }
    if (rows < rowsLaidOut)
        createButtons(grid, labelWidth, allowSetNull);
}

void RecordDialog::createButtons(wxGrid* grid, int labelWidth, bool allowSetNull)
{
    SetSizeHints(wxDefaultSize);
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(messageText, 0, wxALL, border);

    grid->SetRowLabelSize(labelWidth);
    grid->AutoSize();
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVEBORDER));
    fitGridToRoom();
    panelSizer->Add(grid, 1, wxEXPAND | wxALL, border);

    alwaysShowCheck = new wxCheckBox(panel, wxID_ANY, _("&Always show this type of message"));
    alwaysShowCheck->SetValue(true);
    panelSizer->Add(alwaysShowCheck, 0, wxALL, border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(panel, wxID_OK, _("S&kip record")), 0, wxALL, 5);
    if (allowSetNull)
    {
        auto* setNull = new wxButton(panel, wxID_APPLY, _("Set &null"));
        setNull->Bind(wxEVT_BUTTON, &RecordDialog::OnSetNull, this);
        buttons->Add(setNull, 0, wxALL, 5);
    }
    buttons->Add(new wxButton(panel, wxID_CANCEL, _("&Stop")), 0, wxALL, 5);
    panelSizer->Add(buttons, 0, wxEXPAND);

    panel->SetSizer(panelSizer);
    panelSizer->Fit(panel);
    dialogSizer->Add(panel, 1, wxEXPAND | wxALL, border);
    SetSizer(dialogSizer);
    dialogSizer->Fit(this);

    // Too tall for the screen: the message and then the grid give up height, and
    // scroll, so that the buttons stay in sight.
    int over = dialogSizer->CalcMin().y - room.y;
    if (over > 0)
    {
        const int text = messageText->getTextSize().y;
        const int kept = std::max(text - over, std::min(text, room.y / 4));
        messageText->limitHeight(kept);
        over -= text - kept;
    }
    if (over > 0)
    {
        const wxSize size = grid->GetMinSize();
        grid->SetMinSize(wxSize(size.x + scrollbarWidth(),
                                std::max(size.y - over,
                                         grid->GetColLabelSize() + grid->GetDefaultRowSize())));
    }
    panel->Layout();
    dialogSizer->Fit(this);
}

void RecordDialog::fitGridToRoom()
{
    // The grid is at most as wide as the room beside the margins and a scrollbar, and a
    // row at most a quarter of the room high; beyond that its cells are cut.
    const int border2 = 2 * grid->GetWindowBorderSize().x;
    const int widest = room.x - 4 * border - border2 - grid->GetRowLabelSize() - scrollbarWidth();
    const int tallest = std::max(room.y / 4, grid->GetDefaultRowSize());
    bool cut = false;
    if (grid->GetColSize(0) > widest)
    {
        grid->SetColSize(0, std::max(widest, grid->GetDefaultColSize()));
        cut = true;
    }
    int height = grid->GetColLabelSize();
    for (int row = 0; row < grid->GetNumberRows(); ++row)
    {
        if (grid->GetRowSize(row) > tallest)
        {
            grid->SetRowSize(row, tallest);
            cut = true;
        }
        height += grid->GetRowSize(row);
    }
    if (cut)
        grid->SetMinSize(wxSize(grid->GetRowLabelSize() + grid->GetColSize(0) + border2,
                                height + 2 * grid->GetWindowBorderSize().y));
}

int RecordDialog::scrollbarWidth() const
{
    return std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid), 0);
}

void RecordDialog::OnGridMotion(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint at = grid->CalcUnscrolledPosition(event.GetPosition());
    const int row = grid->YToRow(at.y);
    const int col = grid->XToCol(at.x);
    const wxRect place = row >= 0 && col >= 0 ? cellOnScreen(row, col) : wxRect();
    if (row == tipRow && col == tipCol && place == tipCell)
        return;
    tipRow = row;
    tipCol = col;
    tipCell = place;
    wxWindow* cells = grid->GetGridWindow();
    const wxString text = row >= 0 && col >= 0 ? grid->GetCellValue(row, col) : wxString();
    const bool cut = !text.empty()
        && (cells->GetTextExtent(text).x > grid->GetColSize(col)
            || text.Find('\n') != wxNOT_FOUND);
    if (cut)
        cells->SetToolTip(cellTip(text, cells->GetFont(), tipRoom(place)));
    else
        cells->UnsetToolTip();
}

wxRect RecordDialog::cellOnScreen(int row, int col) const
{
    wxWindow* cells = grid->GetGridWindow();
    wxRect cell = grid->CellToRect(row, col);
    cell.SetPosition(cells->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition())));
    return cell.Intersect(wxRect(cells->ClientToScreen(wxPoint(0, 0)), cells->GetClientSize()));
}

wxSize RecordDialog::tipRoom(const wxRect& cell) const
{
    // The toolkit shows the tooltip below the pointer, or above it when it does not fit
    // there, within the work area of the screen, and else runs it off the screen's
    // bottom. The pointer is within the cell: the tooltip fits the larger room of the
    // two, which it has from any place in the cell.
    wxWindow* cells = grid->GetGridWindow();
    const int index = wxDisplay::GetFromWindow(cells);
    const wxRect area = wxDisplay(static_cast<unsigned>(index == wxNOT_FOUND ? 0 : index))
                            .GetClientArea();
    const int above = cell.GetTop() - area.GetTop();
    const int below = area.GetBottom() - cell.GetBottom();
    const int frame = tipFrameLines * cells->GetTextExtent("Wy").y;
    return wxSize(std::max(area.width - frame, 1),
                  std::max(std::max(above, below) - tipPointerGap - frame, 1));
}

void RecordDialog::OnGridKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (event.GetModifiers() == wxMOD_CONTROL && (key == 'C' || key == WXK_INSERT))
        copyCell(grid->GetGridCursorRow(), grid->GetGridCursorCol());
    // The grid keeps Tab to itself, and the toolkit's own traversal never takes the
    // focus out of it: the keyboard could reach neither the check box nor the buttons.
    else if (key == WXK_TAB && (event.GetModifiers() & ~wxMOD_SHIFT) == 0)
        focusBesideGrid(event.ShiftDown() ? -1 : 1);
    else
        event.Skip();
}

void RecordDialog::focusBesideGrid(int step)
{
    std::vector<wxWindow*> order;
    for (wxWindow* child : panel->GetChildren())
        if (child == grid
            || (child->IsShown() && child->IsEnabled() && child->CanAcceptFocusFromKeyboard()))
            order.push_back(child);
    const size_t at = size_t(std::find(order.begin(), order.end(), grid) - order.begin());
    order[(at + order.size() + size_t(step)) % order.size()]->SetFocus();
}

void RecordDialog::OnCharHook(wxKeyEvent& event)
{
    // Ctrl+C copies the message, as in every box, unless the grid has the focus and a
    // cell to copy (OnGridKey).
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    const bool cellChosen = focus && (focus == grid || grid->IsDescendant(focus))
                            && grid->GetGridCursorRow() >= 0;
    if (event.GetModifiers() == wxMOD_CONTROL && (key == 'C' || key == WXK_INSERT) && !cellChosen)
    {
        wxClipboardLocker open;
        if (!!open)
            wxTheClipboard->SetData(new wxTextDataObject(message));
        return;
    }
    event.Skip();
}

void RecordDialog::OnCellRightClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    wxMenu menu;
    menu.Append(wxID_COPY, _("&Copy"));
    menu.Bind(wxEVT_MENU, [this, row, col](wxCommandEvent&) { copyCell(row, col); }, wxID_COPY);
    grid->PopupMenu(&menu);
}

void RecordDialog::copyCell(int row, int col)
{
    if (row < 0 || col < 0 || row >= grid->GetNumberRows() || col >= grid->GetNumberCols())
        return;
    wxClipboardLocker open;
    if (!!open)
        wxTheClipboard->SetData(new wxTextDataObject(grid->GetCellValue(row, col)));
}

void RecordDialog::OnSetNull(wxCommandEvent&)
{
    EndDialog(wxID_APPLY);  // modal or not
}

bool RecordDialog::isAlwaysShow() const
{
    return alwaysShowCheck->GetValue();
}

void RecordDialog::setAlwaysShow(bool on)
{
    alwaysShowCheck->SetValue(on);
}

RememberingPrompt::Answer showRecordDialog(const InputRecord& record, const wxString& message,
                                           bool keysOnly, bool allowSetNull)
{
    RecordDialog dialog(record, message, keysOnly, allowSetNull);
    const int button = dialog.ShowModal();
    return {button, dialog.isAlwaysShow()};
}

RememberingPrompt& defaultRecordPrompt()
{
    static RememberingPrompt prompt(showRecordDialog, [](const wxString& heading,
                                                         const wxString& message) {
        return messageHandler().showDismissible(heading, message,
                                                _("Do not show this warning again"));
    });
    return prompt;
}
