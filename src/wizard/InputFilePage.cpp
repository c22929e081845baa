#include "wizard/InputFilePage.h"

#include "wizard/MainWizard.h"

#include <wx/radiobut.h>

InputFilePage::InputFilePage(MainWizard* wizard, wxWizardPage* previousPage)
    : wxWizardPage(wizard), previousPage(previousPage), wizard(wizard)
{
}

InputFilePage::~InputFilePage() = default;

wxWizardPage* InputFilePage::GetNext() const
{
    // Read whenever Next is pressed; no format chosen counts as fixed width, as the
    // readers count it.
    if (wizard->formatXml->GetValue())
        return wizard->defaultsPage;
    if (wizard->formatCsv->GetValue())
        return wizard->csvPage;
    return wizard->fixedWidthPage;
}
