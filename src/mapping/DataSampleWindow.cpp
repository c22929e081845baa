#include "mapping/DataSampleWindow.h"

#include "model/NodeData.h"
#include "toolkit/BaseGrid.h"

#include <wx/grid.h>
#include <wx/sizer.h>

DataSampleWindow::DataSampleWindow(wxWindow* parent, const wxString& title,
                                   const std::vector<const NodeData*>& columns)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER)
{
    grid = new BaseGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    grid->CreateGrid(sampleRows, 9);
    grid->EnableEditing(false);
    grid->EnableDragColSize(true);
    grid->EnableGridLines(true);
    grid->SetMargins(0, 0);
    grid->SetColLabelSize(40);
    grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    wxFont labelFont = grid->GetLabelFont();
    labelFont.SetWeight(wxFONTWEIGHT_NORMAL);
    grid->SetLabelFont(labelFont);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetDefaultCellBackgroundColour(wxColour(242, 242, 242));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);
    firstSize = GetSize();

    fill(columns);

    // A modeless dialog's close box only hides it: this window is of no use once
    // closed, so it goes with its grid.
    Bind(wxEVT_CLOSE_WINDOW, &DataSampleWindow::OnClose, this);
}

DataSampleWindow::~DataSampleWindow() = default;

bool DataSampleWindow::Show(bool show)
{
    const bool changed = wxDialog::Show(show);
    // The toolkit fits a window to its sizer again when it first shows it, by then to
    // the filled grid: the first size and the smallest stay those of the empty grid of
    // default cells, whatever the data.
    if (show && firstSize != wxDefaultSize)
    {
        SetMinSize(firstSize);
        SetSize(firstSize);
        firstSize = wxDefaultSize;
    }
    return changed;
}

void DataSampleWindow::fill(const std::vector<const NodeData*>& columns)
{
    grid->BeginBatch();
    if (grid->GetNumberRows() > 0)
        grid->DeleteRows(0, grid->GetNumberRows());
    if (grid->GetNumberCols() > 0)
        grid->DeleteCols(0, grid->GetNumberCols());
    grid->AppendCols(int(columns.size()));
    std::vector<wxArrayString> samples;
    for (size_t c = 0; c < columns.size(); ++c)
    {
        grid->SetColLabelValue(int(c), columns[c]->name);
        samples.push_back(columns[c]->getSamples());
    }
    for (int row = 0; row < sampleRows; ++row)
    {
        grid->AppendRows(1);
        bool any = false;
        for (size_t c = 0; c < samples.size(); ++c)
        {
            if (samples[c].size() > size_t(row))
            {
                grid->SetCellValue(row, int(c), samples[c][row]);
                any = true;
            }
        }
        if (!any)
        {
            grid->DeleteRows(row, 1);
            break;
        }
    }
    grid->AutoSize();
    grid->EndBatch();
}

void DataSampleWindow::OnClose(wxCloseEvent&)
{
    Destroy();
}
