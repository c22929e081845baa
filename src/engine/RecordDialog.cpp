#include "engine/RecordDialog.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "engine/InputRecord.h"
#include "model/NodeData.h"
#include "model/MessageHandler.h"
#include "toolkit/BaseGrid.h"
#include "toolkit/VisibleText.h"

namespace
{
// The window is sized for this many rows; later rows are reached by scrolling.
const int rowsLaidOut = 12;
}

RecordDialog::RecordDialog(const InputRecord& record, const wxString& message, bool keysOnly,
                           bool allowSetNull)
    : wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, _("Warning")),
      message(message)
{
    SetEscapeId(wxID_CANCEL);
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTAB_TRAVERSAL | wxNO_BORDER);
    messageText = new wxStaticText(panel, wxID_ANY, message);
    messageText->Wrap(500);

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
    panelSizer->Add(messageText, 0, wxALL, 5);

    grid->SetRowLabelSize(labelWidth);
    grid->AutoSize();
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVEBORDER));
    panelSizer->Add(grid, 1, wxEXPAND | wxALL, 5);

    alwaysShowCheck = new wxCheckBox(panel, wxID_ANY, _("&Always show this type of message"));
    alwaysShowCheck->SetValue(true);
    panelSizer->Add(alwaysShowCheck, 0, wxALL, 5);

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
    dialogSizer->Add(panel, 1, wxEXPAND | wxALL, 5);
    SetSizer(dialogSizer);
    dialogSizer->Fit(this);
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
