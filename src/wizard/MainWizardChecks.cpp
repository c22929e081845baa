// The checks made when the start, database or input file page is left forward, the
// connection test and the input sample.
#include "wizard/MainWizard.h"

#include "toolkit/BusyScope.h"
#include "toolkit/MessageBox.h"
#include "toolkit/VisibleText.h"
#include "wizard/FileSample.h"
#include "wizard/StoredPaths.h"
#include "wizard/wxFixWidthImportCtrl.h"

#include "database/DatabaseConnection.h"
#include "model/CharsetNames.h"
#include "model/InputRefusal.h"
#include "model/ProjectFile.h"
#include "toolkit/FileTextControl.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

void MainWizard::OnPageChanging(wxWizardEvent& event)
{
    // Going back is never checked.
    if (!event.GetDirection())
        return;
    bool passed = true;
    if (event.GetPage() == startPage)
        passed = checkStartPage();
    else if (event.GetPage() == databasePage)
        passed = storeTypedDatabasePath() && testConnection();
    else if (event.GetPage() == inputFilePage)
        passed = storeTypedInputPath() && checkInputFilePage();
    if (!passed)
        event.Veto();
}

bool MainWizard::checkStartPage()
{
    bool failed = false;
    if (loadRadio->GetValue())
    {
        wxString path;  // empty: the start page's path field
        failed = !loadProjectFile(path);
    }
    if (reuseRadio->GetValue())
    {
        wxString path = lastProjectPath();
        failed = !loadProjectFile(path);
    }
    if (failed)
    {
        wxString text = _("Cannot load project file.");
        if (!loadError.empty())
            text += "\n\n" + loadError;
        showMessageBox(text, _("Error"), wxOK | wxICON_ERROR, this);
        return false;
    }
    if (createRadio->GetValue())
    {
        // A new project starts from the defaults but keeps the connection and the
        // input file of the previous run.
        linkCheck->Enable();
        linkCheck->SetValue(true);
        applySettings(defaultSettings);
        projectFileName.clear();
        const wxString last = lastProjectPath();
        if (wxFileExists(last))
        {
            ProjectSettings previous;
            if (previous.loadProject(last, nullptr))
            {
                previous.keepConnectionSettings();
                applySettings(previous);
            }
        }
    }
    return true;
}

// Only a path the user entered is changed: one that the settings applied last put in
// the field (a loaded project's) stays as stored. The field shows what the project
// stores; a path that cannot be stored stays as typed.
bool MainWizard::storeTypedDatabasePath()
{
    const wxString typed = databasePath->GetValue();
    return typed == appliedDatabasePath
        || storeTypedPath(databasePath, storedDatabasePath(serverText->GetValue(), typed));
}

bool MainWizard::storeTypedInputPath()
{
    const wxString typed = inputFile->GetValue();
    return typed == appliedInputFile || storeTypedPath(inputFile, storedInputPath(typed));
}

bool MainWizard::storeTypedPath(wxTextCtrl* field, const StoredPath& stored)
{
    if (!stored.refusal.empty())
    {
        showMessageBox(stored.refusal, _("Error"), wxOK | wxICON_ERROR, this);
        return false;
    }
    field->ChangeValue(stored.path);
    return true;
}

bool MainWizard::checkInputFilePage()
{
    if (formatCsv->GetValue() || formatFlatFile->GetValue())
    {
        // A name no converter knows would read the file as some other character set.
        const wxString refusal = inputCharsetRefusal(fileCharset->GetValue());
        if (!refusal.empty())
        {
            showMessageBox(refusal, _("Error"), wxOK | wxICON_ERROR, this);
            return false;
        }
    }
    if (formatCsv->GetValue())
        return loadFileSample(true, 0, 0);
    if (formatFlatFile->GetValue())
        return loadCurrentRecordLayout(true);
    return true;  // an XML file is read when the project is applied
}

bool MainWizard::loadCurrentRecordLayout(bool report)
{
    const int length = fixedRecordLength->GetValue() ? recordLength->GetValue() : 0;
    return loadFileSample(report, firstRecordOffset->GetValue(), length);
}

bool MainWizard::testConnection()
{
    // A failure is shown once the busy box is gone.
    BusyScope busy(_("Connecting to database..."), this);
    return DatabaseConnection::getInstance().connectDatabase(
        serverText->GetValue(), databasePath->GetValue(), userText->GetValue(),
        passwordText->GetValue(), databaseCharset->GetValue());
}

bool MainWizard::loadFileSample(bool report, int64_t offset, int recordLength)
{
    const wxString charset = fileCharset->GetValue();
    const FileSample sample = readFileSample(inputFile->GetValue(), charset, offset, recordLength);
    switch (sample.status)
    {
    case FileSample::Status::cannotOpen:
    {
        // Why, under the line: a file that is there but is no regular file, or the
        // system's reason (a missing file, a folder that may not be read); the user
        // sees the name on the page and would not guess.
        wxString text = _("Cannot open input file!");
        const wxString why = unreadableInputReason(inputFile->GetValue());
        if (!why.empty())
            text += "\n\n" + why;
        showMessageBox(text, _("Error"), wxOK | wxICON_ERROR, this);
        return false;
    }
    case FileSample::Status::seekFailed:
        ruler->setText(_("ERROR: seek past end of file"));
        return false;
    case FileSample::Status::cannotDecode:
        if (report)
            showMessageBox(wxString::Format(_("It seems that the input file is not encoded with "
                                              "%s encoding.\n\nPlease try with some other "
                                              "character set."),
                                            charset),
                           _("Warning"), wxOK | wxICON_EXCLAMATION, nullptr);
        else
            ruler->setText(wxString::Format(
                _("ERROR: cannot convert input to %s encoding. Ajdust settings."), charset));
        return false;
    case FileSample::Status::ok:
        break;
    }
    const wxString shown = visibleText(sample.text);
    csvSample->SetValue(shown);
    ruler->setText(shown);
    return true;
}

void MainWizard::OnRecordLayoutChanged(wxCommandEvent&)
{
    wxBusyCursor busy;
    loadCurrentRecordLayout(false);
}

void MainWizard::OnRecordLayoutSpin(wxSpinEvent& event)
{
    {
        wxBusyCursor busy;
        loadCurrentRecordLayout(false);
    }
    event.Skip();
}
