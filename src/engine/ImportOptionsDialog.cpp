/*
 * Lays out the options dialog of a run: one radio group choosing quick import or comparison, each
 * radio with its check boxes indented beneath it, plus Start and Cancel buttons carrying wxID_OK
 * and wxID_CANCEL. Update-UI handlers keep each radio's check boxes enabled only while that radio
 * is chosen. They also keep Start disabled while a quick import has neither inserting nor updating
 * ticked. The controls are public fields, read by the caller once the dialog is closed.
 */
#include "engine/ImportOptionsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <initializer_list>
#include <utility>

ImportOptionsDialog::ImportOptionsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Data import"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
{
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    selectOptionText = new wxStaticText(panel, wxID_ANY, _("Select an option"));
    showRecordsText = new wxStaticText(panel, wxID_ANY, _("Show input file records..."));
    // wxRB_GROUP starts the group, and compareRadio, created later on the same panel, joins it, so
    // the two radios exclude each other.
    quickImportRadio = new wxRadioButton(panel, wxID_ANY, _("&Quick data import"),
                                         wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    insertCheck = new wxCheckBox(panel, wxID_ANY, _("Ins&ert new records"));
    updateCheck = new wxCheckBox(panel, wxID_ANY, _("&Update existing records"));
    reportErrorsCheck = new wxCheckBox(panel, wxID_ANY, _("Repor&t errors"));
    compareRadio = new wxRadioButton(panel, wxID_ANY,
                                     _("C&ompare data and select records manually"));
    identicalCheck = new wxCheckBox(panel, wxID_ANY, _("...&identical to database table records"));
    differentCheck = new wxCheckBox(
        panel, wxID_ANY, _("...&different from database table records (same primary key)"));
    notInDatabaseCheck = new wxCheckBox(panel, wxID_ANY, _("...&not found in database table"));
    missingFromInputCheck = new wxCheckBox(
        panel, wxID_ANY, _("Sho&w database records not found in input file (can be slow)"));
    // The standard ids let the dialog's default handling close it with wxID_OK or wxID_CANCEL as
    // its return code.
    startButton = new wxButton(panel, wxID_OK, _("&Start"));
    cancelButton = new wxButton(panel, wxID_CANCEL, _("&Cancel"));

    const int lrt = wxLEFT | wxRIGHT | wxTOP;
    // A column of options indented under its radio button; each entry is a window and
    // the sides of its border, or null for the stretchable space.
    auto addIndented = [](wxSizer* parent, std::initializer_list<std::pair<wxWindow*, int>> items) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(25, 5);
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (const auto& [window, sides] : items)
        {
            if (window)
                column->Add(window, 0, sides, 5);
            else
                column->Add(12, 12, 1, wxEXPAND);
        }
        row->Add(column, 1, wxEXPAND);
        parent->Add(row, 0, wxEXPAND);
    };

    auto* options = new wxBoxSizer(wxVERTICAL);
    options->Add(selectOptionText, 0, wxALL, 5);
    options->Add(15, 15);
    options->Add(quickImportRadio, 0, lrt, 5);
    addIndented(options, {{insertCheck, lrt}, {updateCheck, lrt}, {reportErrorsCheck, lrt}});
    options->Add(15, 15);
    options->Add(compareRadio, 0, wxALL, 5);
    addIndented(options, {{showRecordsText, lrt},
                          {identicalCheck, lrt},
                          {differentCheck, lrt},
                          {notInDatabaseCheck, wxALL},
                          {nullptr, 0},
                          {missingFromInputCheck, wxALL}});
    options->Add(20, 20);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(startButton, 0, wxALL, 5);
    buttons->Add(cancelButton, 0, wxALL, 5);
    // Proportion 1 gives the button row the leftover height, and its leading stretch spacer pushes
    // both buttons to the right.
    options->Add(buttons, 1, wxEXPAND);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(options, 1, wxEXPAND | wxALL, 10);

    // The defaults are insert and report errors for a quick import, and showing differing records
    // and records missing from the table for a comparison.
    insertCheck->SetValue(true);
    reportErrorsCheck->SetValue(true);
    differentCheck->SetValue(true);
    notInDatabaseCheck->SetValue(true);

    panel->SetSizer(panelSizer);
    // Each sizer is fitted to its window's minimum size, so the dialog opens just large enough for
    // its contents.
    panelSizer->Fit(panel);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(panel, 1, wxEXPAND, 0);
    SetSizer(outer);
    Layout();
    outer->Fit(this);

    // The casts give the initializer list a single element type. Update-UI events arrive during
    // idle processing, so the enabled state follows the radios without handlers on the radios
    // themselves.
    for (wxWindow* w : {static_cast<wxWindow*>(insertCheck), static_cast<wxWindow*>(updateCheck),
                        static_cast<wxWindow*>(reportErrorsCheck)})
        w->Bind(wxEVT_UPDATE_UI, &ImportOptionsDialog::OnUpdateQuickOptions, this);
    for (wxWindow* w : {static_cast<wxWindow*>(identicalCheck),
                        static_cast<wxWindow*>(differentCheck),
                        static_cast<wxWindow*>(notInDatabaseCheck),
                        static_cast<wxWindow*>(missingFromInputCheck),
                        static_cast<wxWindow*>(showRecordsText)})
        w->Bind(wxEVT_UPDATE_UI, &ImportOptionsDialog::OnUpdateCompareOptions, this);
    startButton->Bind(wxEVT_UPDATE_UI, &ImportOptionsDialog::OnUpdateStart, this);
}

void ImportOptionsDialog::OnUpdateQuickOptions(wxUpdateUIEvent& event)
{
    event.Enable(quickImportRadio->GetValue());
}

void ImportOptionsDialog::OnUpdateCompareOptions(wxUpdateUIEvent& event)
{
    event.Enable(compareRadio->GetValue());
}

void ImportOptionsDialog::OnUpdateStart(wxUpdateUIEvent& event)
{
    // For example, a quick import with Insert and Update both cleared disables Start even when
    // Report errors is ticked, while choosing Compare enables it whatever boxes are ticked.
    event.Enable(compareRadio->GetValue() || insertCheck->GetValue() || updateCheck->GetValue());
}
