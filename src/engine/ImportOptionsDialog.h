#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxUpdateUIEvent;

// The options of a run, asked before every interactive run: a quick data import
// (insert, update, report errors) or a comparison (which records the data comparer
// window shows). The run reads the controls directly; the unattended run sets three of
// them on a dialog it never shows.
class ImportOptionsDialog : public wxDialog
{
public:
    explicit ImportOptionsDialog(wxWindow* parent);

    wxPanel* panel = nullptr;
    wxStaticText* selectOptionText = nullptr;
    wxStaticText* showRecordsText = nullptr;
    wxRadioButton* quickImportRadio = nullptr;
    wxCheckBox* insertCheck = nullptr;
    wxCheckBox* updateCheck = nullptr;
    wxCheckBox* reportErrorsCheck = nullptr;
    wxRadioButton* compareRadio = nullptr;
    wxCheckBox* identicalCheck = nullptr;
    wxCheckBox* differentCheck = nullptr;
    wxCheckBox* notInDatabaseCheck = nullptr;
    wxCheckBox* missingFromInputCheck = nullptr;
    wxButton* startButton = nullptr;
    wxButton* cancelButton = nullptr;

    virtual void OnUpdateQuickOptions(wxUpdateUIEvent& event);
    virtual void OnUpdateCompareOptions(wxUpdateUIEvent& event);
    virtual void OnUpdateStart(wxUpdateUIEvent& event);
};
