/*
 * Lays out the program's dialogs on one panel. layoutDialog builds a column of top margin,
 * content, gap, buttons and bottom margin, wraps it in left and right margins, hands it to the
 * controls panel and fits the dialog. addAboveButtons inserts into that column later, so
 * layoutDialog must run first. Show centres the dialog before each showing when the configuration
 * allows it.
 */
#include "toolkit/BaseDialog.h"

#include "model/Config.h"
#include "toolkit/StyleGuide.h"

#include <wx/panel.h>
#include <wx/sizer.h>

BaseDialog::BaseDialog(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog")
{
    controlsPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxNO_BORDER | wxCLIP_CHILDREN, "panel");
}

BaseDialog::~BaseDialog() = default;

bool BaseDialog::Show(bool show)
{
    // Centring comes before wxDialog::Show, so the dialog appears already in place.
    if (show)
        centreIfConfigured();
    return wxDialog::Show(show);
}

void BaseDialog::layoutDialog(wxSizer* controls, wxSizer* buttons, bool stretchControls)
{
    StyleGuide* guide = StyleGuide::get();
    const int top = guide->dialogMargin(wxTOP);
    const int bottom = guide->dialogMargin(wxBOTTOM);
    const int left = guide->dialogMargin(wxLEFT);
    const int right = guide->dialogMargin(wxRIGHT);

    column = new wxBoxSizer(wxVERTICAL);
    // A square spacer gives the top margin; its width does not matter inside the wider column.
    column->Add(top, top);
    if (controls)
    {
        column->Add(controls, stretchControls ? 1 : 0, wxEXPAND);
        column->Add(0, bottom, stretchControls ? 0 : 1, wxEXPAND);
    }
    column->Add(buttons, 0, wxEXPAND);
    column->Add(bottom, bottom);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, left);
    row->Add(column, 1, wxEXPAND);
    row->Add(right, right);

    auto* frame = new wxBoxSizer(wxHORIZONTAL);
    frame->Add(row, 1, wxEXPAND);

    controlsPanel->SetSizer(frame, true);
    fitToPanel();
}

void BaseDialog::addAboveButtons(wxWindow* window, int indent)
{
    wxCHECK_RET(column, "the dialog is not laid out yet");
    // Before the buttons and the margin below them, followed by a margin of its own.
    const size_t buttons = column->GetItemCount() - 2;
    const int bottom = StyleGuide::get()->dialogMargin(wxBOTTOM);
    column->Insert(buttons, 0, bottom);
    // Inserted at the same index as the spacer, so the window lands before the spacer, and the
    // spacer then separates it from the buttons.
    column->Insert(buttons, window, 0, wxLEFT, indent);
    fitToPanel();
}

void BaseDialog::fitToPanel()
{
    wxSizer* frame = controlsPanel->GetSizer();
    frame->Fit(this);
    frame->SetSizeHints(this);
}

void BaseDialog::centreIfConfigured()
{
    // centre starts true, so centring stays on unless getBool sets it false.
    bool centre = true;
    Config::instance().getBool("centerDialogOnParent", centre);
    if (centre)
        Centre(wxBOTH);
}

void BaseDialog::readSettings() {}
void BaseDialog::writeSettings() {}
wxString BaseDialog::getStorageKey() const { return getStorageName(); }
wxString BaseDialog::getStorageName() const { return wxString(); }
// All -1: the default names no position and no size.
wxRect BaseDialog::getDefaultRect() const { return wxRect(-1, -1, -1, -1); }
bool BaseDialog::storesPosition() const { return true; }
bool BaseDialog::storesSize() const { return true; }
