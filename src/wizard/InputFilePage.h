#pragma once

#include <wx/wizard.h>

class MainWizard;

// The wizard's input file page: the one page whose successor depends on a choice,
// the default field settings for XML, the CSV page for CSV, else the fixed-width page.
class InputFilePage : public wxWizardPage
{
public:
    InputFilePage(MainWizard* wizard, wxWizardPage* previousPage);
    ~InputFilePage() override;

    wxWizardPage* GetPrev() const override { return previousPage; }
    wxWizardPage* GetNext() const override;

private:
    wxWizardPage* previousPage;
    MainWizard* wizard;
};
