/*
 * Builds the import wizard's pages and moves project settings between their controls and a
 * ProjectSettings by window name. applySettings offers each key to the pages through the recursive
 * setNamedControl, then lets selectImpliedRadios settle radio groups that no "1" selected, then
 * hands the marker_N keys to the ruler; saveToSettings runs the other way through
 * saveWindowControls. After every apply, notePathsApplied records the two path fields, which the
 * page checks compare against to tell a typed path from the project's own. The update-UI handlers
 * enable controls from the current state of a radio button or check box.
 */
#include "wizard/MainWizard.h"

#include "model/ProjectFile.h"
#include "toolkit/FileTextControl.h"
#include "toolkit/MessageBox.h"
#include "wizard/wxFixWidthImportCtrl.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <vector>

// The order matters: the controls exist only after createPages, so the defaults are read from them
// before any project is loaded. The built path fields are then noted as applied, so an untouched
// default path is left as it is when its page is left.
MainWizard::MainWizard(wxWindow* parent)
    : wxWizard(parent, wxID_ANY, _("Data import wizard"), wxNullBitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    createPages();
    // The values the pages were built with are those of a new project.
    saveToSettings(defaultSettings);
    notePathsApplied();
    // With a last-run project file on disk the Reuse choice starts selected; otherwise the group
    // keeps the button it was built with.
    if (wxFileExists(lastProjectPath()))
        reuseRadio->SetValue(true);
}

MainWizard::~MainWizard() = default;

// Pages are built before they are linked, since each link needs both ends. The input file page
// gets its previous page through its constructor and picks its next page itself, so the links here
// only lead into it from the database page and back to it from the three pages that can follow it.
void MainWizard::createPages()
{
    startPage = createStartPage();
    databasePage = createDatabasePage();
    inputFilePage = createInputFilePage(databasePage);
    fixedWidthPage = createFixedWidthPage();
    csvPage = createCsvPage();
    defaultsPage = createDefaultsPage();
    finalPage = createFinalPage();

    startPage->SetNext(databasePage);
    databasePage->SetPrev(startPage);
    databasePage->SetNext(inputFilePage);
    fixedWidthPage->SetPrev(inputFilePage);
    fixedWidthPage->SetNext(defaultsPage);
    csvPage->SetPrev(inputFilePage);
    csvPage->SetNext(defaultsPage);
    defaultsPage->SetPrev(inputFilePage);
    defaultsPage->SetNext(finalPage);
    finalPage->SetPrev(defaultsPage);

    // The array index is the page index used by runFromPage and getPage: 0 start and 1 database
    // match the header's enum. Reordering the array changes those indices.
    wxWizardPage* const ordered[pageCount] = {startPage,    databasePage, fixedWidthPage, csvPage,
                                              defaultsPage, finalPage,    inputFilePage};
    for (int i = 0; i < pageCount; ++i)
    {
        pages[i] = ordered[i];
        // The page area is sized to fit the largest page.
        GetPageAreaSizer()->Add(pages[i]);
    }
}

// pageIndex is used unchecked and must lie in 0 to pageCount - 1.
bool MainWizard::runFromPage(int pageIndex)
{
    return RunWizard(pages[pageIndex]);
}

bool MainWizard::ShowPage(wxWizardPage* page, bool goingForward)
{
    const bool shown = wxWizard::ShowPage(page, goingForward);
    const wxWizardPage* current = GetCurrentPage();
    // Back is looked up by its standard id after the base class has shown the page, and is left as
    // the base class set it when either the button or the current page is missing.
    if (wxWindow* back = FindWindow(wxID_BACKWARD); back && current)
        back->Enable(current->GetPrev() != nullptr);
    return shown;
}

// path is in and out: when it is empty, the start page's field replaces it, so the caller sees
// which file was tried. The file is read into a fresh ProjectSettings, so a failed read changes no
// control and keeps projectFileName.
bool MainWizard::loadProjectFile(wxString& path)
{
    if (path.empty())
    {
        path = projectPathField->GetValue();
        loadRadio->SetValue(true);
    }
    ProjectSettings loaded;
    if (!loaded.loadProject(path, nullptr))
    {
        loadError = loaded.getLoadError();
        return false;
    }
    loadError.clear();
    applySettings(loaded);
    projectFileName = path;
    // A loaded project never maps automatically by itself; after Load the user cannot
    // turn it on either.
    linkCheck->SetValue(createRadio->GetValue());
    // Traced for the start page: after Reuse, Create and Load are both off, so the box is cleared
    // but stays enabled; after Load it is cleared and disabled.
    linkCheck->Enable(!loadRadio->GetValue());
    return true;
}

// Searches depth first in child order and stops at the first control of the key's name whose type
// is handled. A same-named window of another type is searched into, and the search goes on.
bool MainWizard::setNamedControl(wxWindow* window, const wxString& key, const wxString& value)
{
    if (!window)
        return false;
    for (wxWindow* child : window->GetChildren())
    {
        if (child->GetName() == key)
        {
            const bool on = (value == "1");
            if (auto* check = dynamic_cast<wxCheckBox*>(child))
            {
                check->SetValue(on);
                return true;
            }
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            {
                text->SetValue(value);
                return true;
            }
            if (auto* combo = dynamic_cast<wxComboBox*>(child))
            {
                if (combo->HasFlag(wxCB_READONLY))
                    combo->SetStringSelection(value);
                else
                    combo->SetValue(value);
                return true;
            }
            if (auto* radio = dynamic_cast<wxRadioButton*>(child))
            {
                // Turning a radio button off does nothing on some toolkits; selecting
                // another of its group is what turns it off.
                if (on)
                    radio->SetValue(true);
                // A radio button given "0" still counts as set, so the key stops here and no other
                // control takes it.
                return true;
            }
            if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
            {
                long number = 0;
                // A value that is not a number leaves the spin control unchanged but still ends
                // the search.
                if (value.ToLong(&number))
                    spin->SetValue(static_cast<int>(number));
                return true;
            }
        }
        if (setNamedControl(child, key, value))
            return true;
    }
    return false;
}

// Each child with a nonempty name and a handled type becomes one setting, at any depth. A window
// with an empty name is skipped, but its children are still visited.
void MainWizard::saveWindowControls(wxWindow* window, ProjectSettings& settings)
{
    for (wxWindow* child : window->GetChildren())
    {
        const wxString name = child->GetName();
        if (!name.empty())
        {
            wxString value;
            bool taken = true;
            if (auto* check = dynamic_cast<wxCheckBox*>(child))
                value = check->GetValue() ? "1" : "0";
            else if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                value = text->GetValue();
            else if (auto* combo = dynamic_cast<wxComboBox*>(child))
                value = combo->GetValue();
            else if (auto* radio = dynamic_cast<wxRadioButton*>(child))
                value = radio->GetValue() ? "1" : "0";
            else if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
                value = wxString::Format("%d", spin->GetValue());
            else
                taken = false;
            if (taken)
                settings.setSetting(name, value);
        }
        saveWindowControls(child, settings);
    }
}

void MainWizard::saveToSettings(ProjectSettings& settings)
{
    for (wxWizardPage* page : pages)
        saveWindowControls(page, settings);
    // Markers are numbered from 1: markers {10, 25} become marker_1 = 10 and marker_2 = 25.
    const std::vector<int>& markers = ruler->getMarkers();
    for (size_t i = 0; i < markers.size(); ++i)
        settings.setSetting(wxString::Format("marker_%d", static_cast<int>(i + 1)),
                            wxString::Format("%d", markers[i]));
}

void MainWizard::applySettings(const ProjectSettings& settings)
{
    // The input file page first, then the others in the page list's order.
    wxWindow* const searchOrder[pageCount] = {inputFilePage, startPage,    databasePage,
                                              fixedWidthPage, csvPage,     defaultsPage,
                                              finalPage};
    // A key that no control takes is dropped without a message.
    for (const auto& [key, value] : settings)
    {
        for (wxWindow* page : searchOrder)
            if (setNamedControl(page, key, value))
                break;
    }
    // This runs after every key has been applied, because a "0" cannot turn a radio button off,
    // and only the whole group's keys show whether any of them is on.
    selectImpliedRadios(settings);

    std::vector<int> markers;
    wxString value;
    // Reads marker_1, marker_2, and so on up to the first missing number, so a gap ends the list:
    // marker_1 and marker_3 give one marker. A value that is not a whole number in int range gets
    // its own message box and is skipped, and reading goes on.
    for (int i = 1; settings.hasSetting(wxString::Format("marker_%d", i), value); ++i)
    {
        long number = 0;
        if (value.ToLong(&number) && number >= INT32_MIN && number <= INT32_MAX)
            markers.push_back(static_cast<int>(number));
        else
            showMessageBox(_("Cannot convert numeric value for marker"), _("Error"),
                           wxOK | wxICON_ERROR, nullptr);
    }
    ruler->setMarkers(markers);
    // Noted last, so the paths just applied count as the project's own.
    notePathsApplied();
}

void MainWizard::notePathsApplied()
{
    appliedDatabasePath = databasePath->GetValue();
    appliedInputFile = inputFile->GetValue();
}

void MainWizard::selectImpliedRadios(const ProjectSettings& settings)
{
    struct Group
    {
        std::vector<const char*> keys;
        const char* implied;  // what the readers take the group for when none is "1"
    };
    static const Group groups[] = {
        {{"formatXML", "formatCSV", "formatFlatFile"}, "formatFlatFile"},
        {{"delimtab", "delimcomma", "delimsemicolon", "delimother"}, "delimother"},
        {{"qualnone", "qualdbl", "qualsingle", "qualother"}, "qualother"},
        {{"flat_records_newlines", "fixed_record_lenght"}, "flat_records_newlines"},
    };
    // A group is touched only when settings hold at least one of its keys. For example, formatXML
    // = 0 and formatCSV = 0 with formatFlatFile absent select formatFlatFile. formatCSV = 1 leaves
    // the group alone, and none of the three keys leaves the current selection.
    for (const Group& group : groups)
    {
        bool present = false;
        bool selected = false;
        for (const char* key : group.keys)
        {
            wxString value;
            if (settings.hasSetting(key, value))
            {
                present = true;
                selected = selected || value == "1";
            }
        }
        if (present && !selected)
        {
            for (wxWizardPage* page : pages)
                if (setNamedControl(page, group.implied, "1"))
                    break;
        }
    }
}

bool MainWizard::browseInto(wxTextCtrl* field, const wxString& message,
                            const wxString& wildcard, const wxString& extension, long flags)
{
    // The selector opens in the folder of the field's current value, volume included, with that
    // file name preset: "C:\data\in.csv" opens in C:\data with in.csv. Cancel gives an empty
    // string and leaves the field unchanged.
    const wxFileName current(field->GetValue());
    const wxString chosen =
        wxFileSelector(message, current.GetPath(wxPATH_GET_VOLUME), current.GetFullName(),
                       extension, wildcard, flags, this);
    if (chosen.empty())
        return false;
    field->SetValue(chosen);
    return true;
}

bool MainWizard::browseProjectFile()
{
    return browseInto(projectPathField, _("Select project file"),
                      _("Data Import Project (*.dip)|*.dip|All files (*.*)|*.*"), "*.dip",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

void MainWizard::OnBrowseProject(wxCommandEvent&)
{
    browseProjectFile();
}

void MainWizard::OnBrowseDatabase(wxCommandEvent&)
{
    // Unlike the project and input file selectors, this one does not require the chosen file to
    // exist.
    browseInto(databasePath, _("Select database file"),
               _("Database files (*.fdb, *.gdb)|*.fdb;*.gdb|All files (*.*)|*.*"), "*.fdb",
               wxFD_OPEN);
}

void MainWizard::OnBrowseInputFile(wxCommandEvent&)
{
    browseInto(inputFile, _("Select input file"),
               _("Data files (*.xml, *.csv, *.txt)|*.xml;*.csv;*.txt|All files (*.*)|*.*"),
               "*.xml", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

// Update-UI handlers run as the toolkit refreshes the controls, so each enable state follows its
// radio button or check box without a change event. Reuse is enabled only while the last project
// file exists, and this is checked anew on each update.
void MainWizard::OnUpdateReuseLastRun(wxUpdateUIEvent& event)
{
    event.Enable(wxFileExists(lastProjectPath()));
}

void MainWizard::OnUpdateProjectPath(wxUpdateUIEvent& event)
{
    event.Enable(loadRadio->GetValue());
}

void MainWizard::OnUpdateFileCharset(wxUpdateUIEvent& event)
{
    // Disabled for XML, the one format whose charset checkInputFilePage does not check.
    event.Enable(!formatXml->GetValue());
}

void MainWizard::OnUpdateRecordLength(wxUpdateUIEvent& event)
{
    event.Enable(fixedRecordLength->GetValue());
}

void MainWizard::OnUpdateOtherDelimiter(wxUpdateUIEvent& event)
{
    event.Enable(delimOther->GetValue());
}

void MainWizard::OnUpdateOtherQualifier(wxUpdateUIEvent& event)
{
    event.Enable(qualOther->GetValue());
}

void MainWizard::OnUpdateCaseOption(wxUpdateUIEvent& event)
{
    event.Enable(linkCheck->GetValue());
}
