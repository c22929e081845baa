#pragma once

#include "model/ProjectSettings.h"

#include <wx/wizard.h>

#include <cstdint>

class FileTextControl;
struct StoredPath;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
class wxFixWidthImportCtrl;

// The setup wizard through which every project passes: a new one, a project file the
// user loads, and (never shown) the project of an unattended command-line run. Every
// control that carries a project setting has the setting's key as its window name, so
// the settings move between the controls and a ProjectSettings by name alone; the
// ruler's column markers travel as "marker_1", "marker_2", ... While the wizard runs
// its controls are the project's state. Leaving the start, database and input file
// pages forward makes the project real: loads it, tests the connection, reads a
// sample of the input file; a failed check keeps the user on the page. A relative
// database or input path typed there is stored absolute, as it names a file in the
// folder the program was started in.
class MainWizard : public wxWizard
{
public:
    // Entries of the page list that runFromPage starts at.
    enum { startPageIndex = 0, databasePageIndex = 1 };

    explicit MainWizard(wxWindow* parent);
    ~MainWizard() override;

    // Runs the wizard modally from the start page (0) or the database page (1); true
    // when the user pressed Finish.
    bool runFromPage(int pageIndex);
    // Shows the page and enables Back exactly when the page has a previous one: the
    // toolkit disables it on the page the run started from, which for a loaded project
    // is the database page, whose Back leads to the start page and its choice.
    bool ShowPage(wxWizardPage* page, bool goingForward = true) override;

    // Loads a project file's settings into the controls. An empty path takes the
    // start page's project path (and selects its Load choice). False, with nothing
    // changed, when the file cannot be read.
    bool loadProjectFile(wxString& path);
    // Why the last loadProjectFile failed (the loader's reason); empty after a load.
    wxString getLoadError() const { return loadError; }
    // The project file last loaded, or empty for a new project.
    wxString getProjectFileName() const { return projectFileName; }
    // The file selector for a project file, into the start page's path field; false
    // on Cancel.
    bool browseProjectFile();
    // Connects with the database page's settings; the connection stays open for the
    // project. A failure has been shown by the connection layer.
    bool testConnection();
    // Reads the input sample into the CSV page's sample box and the ruler. With report
    // an undecodable file is reported in a message box, else in the ruler's text.
    bool loadFileSample(bool report, int64_t offset, int recordLength);

    // Every setting into the control of its name, the markers into the ruler.
    void applySettings(const ProjectSettings& settings);
    // Every named control of all pages, then the ruler's markers; removes no key.
    void saveToSettings(ProjectSettings& settings);
    // The first control below window named key, set to value; false when none is.
    static bool setNamedControl(wxWindow* window, const wxString& key, const wxString& value);
    // Every named control below window into settings.
    static void saveWindowControls(wxWindow* window, ProjectSettings& settings);

    // The values of the controls as the pages built them.
    const ProjectSettings& getDefaultSettings() const { return defaultSettings; }

    wxWizardPage* getPage(int index) const { return pages[index]; }
    wxWizardPageSimple* getStartPage() const { return startPage; }
    wxWizardPageSimple* getDatabasePage() const { return databasePage; }
    wxWizardPageSimple* getFixedWidthPage() const { return fixedWidthPage; }
    wxWizardPageSimple* getCsvPage() const { return csvPage; }
    wxWizardPageSimple* getDefaultsPage() const { return defaultsPage; }
    wxWizardPageSimple* getFinalPage() const { return finalPage; }
    wxWizardPage* getInputFilePage() const { return inputFilePage; }
    wxRadioButton* getCreateRadio() const { return createRadio; }
    wxRadioButton* getReuseRadio() const { return reuseRadio; }
    wxRadioButton* getLoadRadio() const { return loadRadio; }
    FileTextControl* getProjectPathField() const { return projectPathField; }
    wxCheckBox* getLinkCheck() const { return linkCheck; }
    wxTextCtrl* getCsvSample() const { return csvSample; }
    wxFixWidthImportCtrl* getRuler() const { return ruler; }
    wxRadioButton* getFormatXml() const { return formatXml; }
    wxRadioButton* getFormatCsv() const { return formatCsv; }

private:
    friend class InputFilePage;

    void createPages();
    wxWizardPageSimple* createStartPage();
    wxWizardPageSimple* createDatabasePage();
    wxWizardPage* createInputFilePage(wxWizardPage* previous);
    wxWizardPageSimple* createFixedWidthPage();
    wxWizardPageSimple* createCsvPage();
    wxWizardPageSimple* createDefaultsPage();
    wxWizardPageSimple* createFinalPage();

    // Selects, in every radio group of which settings hold keys but none "1", the
    // button that the readers take such a group for: a radio button cannot be
    // turned off on its own.
    void selectImpliedRadios(const ProjectSettings& settings);
    void notePathsApplied();
    bool browseInto(wxTextCtrl* field, const wxString& message, const wxString& wildcard,
                    const wxString& extension, long flags);
    bool loadCurrentRecordLayout(bool report);
    bool checkStartPage();
    bool checkInputFilePage();
    // A database path or input file that the user typed, as the project stores it: a
    // relative path made absolute against the folder the program was started in (see
    // StoredPaths.h), so that the project works from any folder. False, once the user
    // has been told why, when it cannot be.
    bool storeTypedDatabasePath();
    bool storeTypedInputPath();
    bool storeTypedPath(wxTextCtrl* field, const StoredPath& stored);

    void OnPageChanging(wxWizardEvent& event);
    void OnRecordLayoutChanged(wxCommandEvent& event);
    void OnRecordLayoutSpin(wxSpinEvent& event);
    void OnBrowseProject(wxCommandEvent& event);
    void OnBrowseDatabase(wxCommandEvent& event);
    void OnBrowseInputFile(wxCommandEvent& event);
    void OnUpdateReuseLastRun(wxUpdateUIEvent& event);
    void OnUpdateProjectPath(wxUpdateUIEvent& event);
    void OnUpdateFileCharset(wxUpdateUIEvent& event);
    void OnUpdateRecordLength(wxUpdateUIEvent& event);
    void OnUpdateOtherDelimiter(wxUpdateUIEvent& event);
    void OnUpdateOtherQualifier(wxUpdateUIEvent& event);
    void OnUpdateCaseOption(wxUpdateUIEvent& event);

    ProjectSettings defaultSettings;  // every named control's value as built
    wxString projectFileName;         // the project file last loaded; empty when new
    wxString loadError;               // why the last project load failed
    // The path fields as the pages built them or the settings applied last left them:
    // a path still the same is the project's own, not one the user entered.
    wxString appliedDatabasePath;
    wxString appliedInputFile;

    // Controls of the pages (owned by their pages).
    wxRadioButton* formatXml = nullptr;
    wxRadioButton* formatCsv = nullptr;
    wxRadioButton* formatFlatFile = nullptr;
    FileTextControl* inputFile = nullptr;
    wxComboBox* fileCharset = nullptr;
    wxButton* inputFileButton = nullptr;
    wxCheckBox* emptyAsNullCheck = nullptr;
    wxCheckBox* trimCheck = nullptr;
    wxCheckBox* linkCheck = nullptr;
    wxCheckBox* caseCheck = nullptr;
    wxTextCtrl* dateText = nullptr;
    wxTextCtrl* timeText = nullptr;
    wxTextCtrl* timestampText = nullptr;
    wxTextCtrl* decimalSeparatorText = nullptr;
    wxTextCtrl* serverText = nullptr;
    FileTextControl* databasePath = nullptr;
    wxTextCtrl* userText = nullptr;
    wxTextCtrl* passwordText = nullptr;
    wxCheckBox* quoteNamesCheck = nullptr;
    wxComboBox* databaseCharset = nullptr;
    wxRadioButton* delimTab = nullptr;
    wxRadioButton* delimComma = nullptr;
    wxRadioButton* delimSemicolon = nullptr;
    wxRadioButton* delimOther = nullptr;
    wxRadioButton* qualNone = nullptr;
    wxRadioButton* qualDouble = nullptr;
    wxRadioButton* qualSingle = nullptr;
    wxRadioButton* qualOther = nullptr;
    wxComboBox* recordSeparator = nullptr;
    wxCheckBox* firstLineColNames = nullptr;
    wxTextCtrl* delimOtherText = nullptr;
    wxTextCtrl* qualOtherText = nullptr;

    // The pages, in the order of the page list: start, database, fixed width, CSV,
    // default field settings, final, input file.
    static constexpr int pageCount = 7;
    wxWizardPage* pages[pageCount] = {};
    wxWizardPageSimple* startPage = nullptr;
    wxWizardPageSimple* databasePage = nullptr;
    wxWizardPageSimple* fixedWidthPage = nullptr;
    wxWizardPageSimple* csvPage = nullptr;
    wxWizardPageSimple* defaultsPage = nullptr;
    wxWizardPageSimple* finalPage = nullptr;
    wxWizardPage* inputFilePage = nullptr;

    // Start page.
    wxRadioButton* createRadio = nullptr;
    wxRadioButton* reuseRadio = nullptr;
    wxRadioButton* loadRadio = nullptr;
    FileTextControl* projectPathField = nullptr;
    wxButton* projectPathButton = nullptr;

    wxTextCtrl* csvSample = nullptr;
    wxFixWidthImportCtrl* ruler = nullptr;

    // Fixed-width page.
    wxSpinCtrl* firstRecordOffset = nullptr;
    wxRadioButton* recordsByNewlines = nullptr;
    wxRadioButton* fixedRecordLength = nullptr;
    wxSpinCtrl* recordLength = nullptr;
    wxCheckBox* flatColumnNames = nullptr;
};
