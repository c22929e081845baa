// The project commands of the main window: a new or loaded project through the setup
// wizard, applying a finished wizard to the window, saving, and the unattended run of
// a project named on the command line.
#include "app/MainFrame.h"

#include "app/CommandLineOptions.h"
#include "app/SignalShutdown.h"
#include "app/UnattendedMessages.h"
#include "database/DatabaseConnection.h"
#include "database/ErrorBoxes.h"
#include "database/TextConversion.h"
#include "engine/ImportOptionsDialog.h"
#include "model/InputRefusal.h"
#include "model/ProjectFile.h"
#include "model/StoredFieldOptions.h"
#include "toolkit/MessageBox.h"
#include "wizard/MainWizard.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
const char* const programName = "Quarnello";

// The file a name chosen for the project stands for: the file selector adds no
// extension, and "Load project" lists only *.dip, so a name without one gets ".dip".
wxString projectFileName(const wxString& chosen)
{
    wxFileName name(chosen);
    if (!name.HasExt())
        name.SetExt("dip");
    return name.GetFullPath();
}

// Clears the "some node is mapped" cache when it goes, however applying ends: the
// run and mapping commands must follow the new trees, not the old answer.
class MappedCacheReset
{
public:
    explicit MappedCacheReset(bool& valid) : valid(valid) { valid = false; }
    ~MappedCacheReset() { valid = false; }
    MappedCacheReset(const MappedCacheReset&) = delete;
    MappedCacheReset& operator=(const MappedCacheReset&) = delete;

private:
    bool& valid;
};

// The run's own dialogs, noting what the run left unwritten although it went on:
// records an update did not find, tables left out for want of mapped columns, a
// reading that stopped early, and the counts its commit question gave. Each of its
// boxes, questions among them, says its text on the error output before it is shown.
class UnattendedRunDialogs : public RunDialogs
{
public:
    explicit UnattendedRunDialogs(UnattendedMessages& messages) : messages(messages) {}
    bool confirmCommit(wxWindow* parent, int32_t imported, int32_t expected) override
    {
        asked = {imported, expected};
        return RunDialogs::confirmCommit(parent, imported, expected);
    }
    bool confirmPartialRead(wxWindow* parent, const wxString& why, int32_t imported) override
    {
        shortfalls.push_back(UnattendedMessages::oneLine(why));
        asked = {imported, -1};
        return RunDialogs::confirmPartialRead(parent, why, imported);
    }
    void warnNoColumnsMapped(wxWindow* parent, const wxString& node, const wxString& table) override
    {
        RunDialogs::warnNoColumnsMapped(parent, node, table);
        shortfalls.push_back(wxString::Format("table %s was left out: none of its columns is mapped",
                                              table));
    }
    void noteRecordsNotFound(const wxString& table, int32_t count) override
    {
        notFound += count;
        shortfalls.push_back(wxString::Format("%d %s not found in table %s", count,
                                              count == 1 ? "record" : "records", table));
    }
    void showDatabaseError(const IBPP::Exception& e) override
    {
        messages.sayError(engineErrorText(e));
        RunDialogs::showDatabaseError(e);
    }
    void showUnexpectedError(const std::exception& e) override
    {
        messages.sayError(diagnosticText(e.what()));
        RunDialogs::showUnexpectedError(e);
    }
    // A run that left records unwritten never ends with 0, even when it committed.
    int exitStatusIfCommitted(bool complete) const override
    {
        return complete && shortfalls.empty() ? 0 : 1;
    }
    // What became of the records of a run that did not write and commit every one:
    // how many were written and committed (the records an update did not find count as
    // imported, not as written), or that nothing was.
    wxString whatWasCommitted(bool committed) const
    {
        if (!committed)
            return "nothing committed";
        const int32_t written = asked.imported - notFound;
        // A reading that stopped early knows no number of records to come.
        if (asked.expected < 0)
            return wxString::Format("%d %s written and committed", written,
                                    written == 1 ? "record" : "records");
        return wxString::Format("%d of %d records written and committed", written,
                                asked.expected);
    }
    std::vector<wxString> shortfalls;  // one line each for the error output

protected:
    int showBox(wxWindow* parent, const wxString& caption, const wxString& message,
                long style) override
    {
        using Severity = UnattendedMessages::Severity;
        messages.say(style & wxICON_ERROR ? Severity::error : Severity::warning, message);
        return RunDialogs::showBox(parent, caption, message, style);
    }

private:
    UnattendedMessages& messages;
    // The counts of the commit question asked last (expected -1: a reading that
    // stopped early), and the records an update did not find.
    struct Counts
    {
        int32_t imported = 0;
        int32_t expected = 0;
    } asked;
    int32_t notFound = 0;
};
} // namespace

void MainFrame::updateTitle(const wxString& path)
{
    projectPath = path;
    if (path.empty())
        SetTitle(programName);
    else
        SetTitle(wxFileName(path).GetFullName() + _(" - ") + programName);
}

void MainFrame::showCannotOpenProject()
{
    // The line the user knows, and under it why the loader refused the file.
    wxString text = _("Cannot open project file.");
    if (wizard && !wizard->getLoadError().empty())
        text += "\n\n" + wizard->getLoadError();
    showMessageBox(text, _("Error"), wxOK | wxICON_ERROR, this);
}

void MainFrame::startProject(bool load)
{
    updateTitle(projectPath);  // the program's name until a project names a file
    // The current project goes to the automatic copy before anything replaces it; a
    // project whose applying failed has no state worth that copy.
    if (projectApplied && settings.begin() != settings.end())
        settings.saveProject(lastProjectPath(), inputTree);

    if (wizard)
        wizard->Destroy();
    wizard = new MainWizard(this);

    int page = MainWizard::startPageIndex;
    if (load)
    {
        if (!wizard->browseProjectFile())
            return;
        wxString path;  // empty: the file just chosen
        if (!wizard->loadProjectFile(path))
        {
            showCannotOpenProject();
            return;
        }
        page = MainWizard::databasePageIndex;
    }
    if (wizard->runFromPage(page))
        applyProject();
}

bool MainFrame::applyProject()
{
    MappedCacheReset cacheReset(someNodeMappedValid);
    if (!wizard)
        return false;
    projectApplied = false;
    applyRepaired = false;
    inputRefusal.clear();
    try
    {
        // Exactly the wizard's keys: nothing of an earlier project (its markers, say)
        // survives into this one.
        settings = ProjectSettings();
        wizard->saveToSettings(settings);

        const wxString path = wizard->getProjectFileName();
        updateTitle(path == lastProjectPath() ? wxString() : path);
        setQuoteNames(settings.getSettingBool("quote_names"));

        DatabaseConnection::getInstance().activateConnection();
        loadDatabaseTree(nullptr, wxString());

        inputTree->DeleteAllItems();
        const wxString inputFile = settings.getSetting("input_file");
        // A loaded or reused project has passed no page check: its input is checked
        // here, before the analysis opens the file.
        inputRefusal = ::inputRefusal(settings);
        // The options a loaded project keeps for its fields are the ones their values
        // are analysed with, so that no field has to read them again.
        StoredFieldOptions stored;
        if (!path.empty())
            readStoredFieldOptions(path, stored);
        bool analysed = false;
        if (!inputRefusal.empty())
            messageHandler().show(MessageHandler::Severity::error, _("Error"), inputRefusal, this);
        else
            analysed = analyzeProjectInput(*inputTree, &stored);
        // The project as read for its fields' options lays its nodes over the tree too:
        // a wide one is read once, and what the analysis alone needed goes first.
        std::unique_ptr<wxXmlDocument> projectDocument = stored.takeDocument();
        if (!analysed)
        {
            inputTree->DeleteAllItems();
            updateTitle(wxString());
            return false;
        }

        const wxTreeItemId root = inputTree->GetRootItem();
        if (root.IsOk())
        {
            if (!path.empty())
            {
                if (projectDocument)
                    settings.loadProject(path, *projectDocument, inputTree);
                else
                    settings.loadProject(path, inputTree);
                projectDocument.reset();
                if (warnOfMissingNodes())
                    applyRepaired = true;
                const wxString mismatched = verifyMappings(root, wxTreeItemId());
                if (!mismatched.empty())
                {
                    applyRepaired = true;
                    messageHandler().show(MessageHandler::Severity::warning,
                                          _("Mismatched columns"),
                                          _("The following table columns were matched to the "
                                            "input, but have been removed from the database:\n\n")
                                              + mismatched,
                                          this);
                }
            }
            if (settings.getSettingBool("link"))
                mapNodesAutomatically(root);
            showAnalysedTree(wxTreeItemId());
            inputTree->SetFocus();
        }
        statusBar->SetStatusText(inputFile, 0);
        settings.saveProject(lastProjectPath(), inputTree);
        projectApplied = true;
        return true;
    }
    catch (const IBPP::Exception& e)
    {
        if (unattendedMessages)
            unattendedMessages->sayError(engineErrorText(e));
        showDatabaseOperationError(e);
    }
    catch (const std::exception& e)
    {
        if (unattendedMessages)
            unattendedMessages->sayError(diagnosticText(e.what()));
        showUnexpectedError(e);
    }
    return false;
}

bool MainFrame::warnOfMissingNodes()
{
    const wxString missing = settings.getMissingNodes();
    if (missing.empty())
        return false;
    messageHandler().show(MessageHandler::Severity::warning, _("Input structure changed"),
                          _("The following nodes have not been found in input:\r\n\r\n") + missing,
                          this);
    return true;
}

void MainFrame::showAnalysedTree(wxTreeItemId selected)
{
    const wxTreeItemId root = inputTree->GetRootItem();
    labelInputItems(root);
    inputTree->Expand(root);
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = inputTree->GetFirstChild(root, cookie);
    if (first.IsOk() && inputTree->GetChildrenCount(root, false) == 1)
        inputTree->Expand(first);
    if (!selected.IsOk())
        selected = first;
    if (!selected.IsOk())
        return;
    inputTree->SelectItem(selected);
    inputTree->EnsureVisible(selected);
}

void MainFrame::runProjectFromCommandLine(const CommandLineOptions& options)
{
    // Every end but a committed complete import leaves status 1 for when the window
    // is closed.
    setUnattendedExitStatus(1);
    updateTitle(projectPath);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseUnattended, this);

    wizard = new MainWizard(this);
    // Loaded like a project the user loads: automatic mapping stays off, so the run
    // does not depend on whether an automatic copy happens to exist.
    wizard->getLoadRadio()->SetValue(true);
    // A script reads the exit status; the reason also goes to the error output, each
    // message before its box.
    UnattendedMessages messages;
    unattendedMessages = &messages;
    // The run's lines say what it committed; what the window commits afterwards is
    // said when it closes.
    struct Forget
    {
        UnattendedMessages*& pointer;
        int& commits;
        ~Forget()
        {
            pointer = nullptr;
            commits = SignalShutdown::commitsMade();
        }
    } forget{unattendedMessages, commitsWhenTheRunEnded};
    // The line goes on after the reason: its full stop goes.
    auto stop = [&messages](const wxString& what, bool withReason = true) {
        wxString line = what;
        if (withReason && !messages.firstError().empty())
            line += ": " + messages.firstError();
        line = UnattendedMessages::oneLine(line);
        if (line.EndsWith("."))
            line.RemoveLast();
        UnattendedMessages::say(line + "; nothing imported");
    };
    wxString path = options.projectFile;
    if (!wizard->loadProjectFile(path))
    {
        stop("the project file cannot be read: " + wizard->getLoadError(), false);
        showCannotOpenProject();
        return;
    }
    if (!wizard->testConnection())
    {
        stop("cannot connect to the database");
        return;
    }
    // A tree built only in part, or a mapping the check had to change, is no project
    // to import unattended: nobody is there to look at it.
    if (!applyProject() || !getDatabaseTree()->GetRootItem().IsOk()
        || !inputTree->GetRootItem().IsOk())
    {
        stop("the project could not be applied");
        return;
    }
    if (applyRepaired)
    {
        stop("the input or the database no longer matches the project's stored mapping", false);
        return;
    }

    // Nothing to import is no success: the interactive program offers no run then.
    if (!hasMappedNode(inputTree->GetRootItem()))
    {
        stop("no input node is mapped to a database table", false);
        return;
    }

    ImportOptionsDialog dialog(this);
    dialog.quickImportRadio->SetValue(true);
    dialog.insertCheck->SetValue(options.insert);
    dialog.updateCheck->SetValue(options.update);
    auto unattendedDialogs = std::make_unique<UnattendedRunDialogs>(messages);
    UnattendedRunDialogs& runDialogsUsed = *unattendedDialogs;
    setRunDialogs(std::move(unattendedDialogs));
    const bool complete = runImport(dialog, options.commit);
    const bool committed = complete && runCommitted;
    const std::vector<wxString> shortfalls = runDialogsUsed.shortfalls;
    const int statusIfCommitted = runDialogsUsed.exitStatusIfCommitted(complete);
    // Whether the table changed, which a script cannot tell from the status 1.
    const wxString records = runDialogsUsed.whatWasCommitted(runCommitted);
    setRunDialogs(nullptr);
    for (const wxString& line : shortfalls)
        UnattendedMessages::say(line);
    // Committed as asked, yet records went unwritten: a script must not take it for
    // a complete run.
    if (committed)
        setUnattendedExitStatus(statusIfCommitted);
    else
        UnattendedMessages::say("the run did not write and commit every record; " + records);
    // Only a running main loop can be ended with a status other than 0: a close that
    // must report one waits for it.
    if (complete && options.commit && unattendedExitStatus == 0)
        Close(false);
    else if (complete && options.commit)
        CallAfter([this] { Close(false); });
}

void MainFrame::setUnattendedExitStatus(int status)
{
    unattendedExitStatus = status;
    SignalShutdown::noteStatusAtClose(status);
}

void MainFrame::OnCloseUnattended(wxCloseEvent& event)
{
    // The run's last line is no longer the whole story of the table: the work from the
    // window committed more.
    if (commitsWhenTheRunEnded >= 0 && SignalShutdown::commitsMade() > commitsWhenTheRunEnded)
    {
        UnattendedMessages::say(wxString("ended by closing the window after ")
                                + SignalShutdown::whatWasCommitted() + " had been committed");
        commitsWhenTheRunEnded = SignalShutdown::commitsMade();
    }
    // The main loop would end with 0 when the last window goes; end it with the
    // unattended run's status instead.
    wxEventLoopBase* loop = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    if (unattendedExitStatus > 0 && loop && loop->IsRunning())
    {
        wxTheApp->SetExitOnFrameDelete(false);
        loop->ScheduleExit(unattendedExitStatus);
    }
    event.Skip();
}

void MainFrame::OnNewProject(wxCommandEvent&)
{
    startProject(false);
}

void MainFrame::OnLoadProject(wxCommandEvent&)
{
    startProject(true);
}

void MainFrame::OnSaveProject(wxCommandEvent& event)
{
    if (projectPath.empty())
    {
        OnSaveProjectAs(event);
        return;
    }
    saveProjectTo(projectPath);
}

bool MainFrame::saveProjectTo(const wxString& path)
{
    if (settings.saveProject(path, inputTree))
        return true;
    showMessageBox(_("The project could not be saved:\n\n") + settings.getSaveError(),
                   _("Error"), wxOK | wxICON_ERROR, this);
    return false;
}

void MainFrame::OnSaveProjectAs(wxCommandEvent&)
{
    // The selector is not asked to confirm an overwrite: it would ask about the name
    // typed, not about the file written. Declined, it opens again on that file.
    wxString start = projectPath;
    for (;;)
    {
        const wxFileName current(start);
        const wxString chosen = wxFileSelector(
            _("Select project file"), start.empty() ? wxString() : current.GetPath(wxPATH_GET_VOLUME),
            start.empty() ? wxString() : current.GetFullName(), "*.dip",
            _("Data Import Project (*.dip)|*.dip|All files (*.*)|*.*"), wxFD_SAVE, this);
        if (chosen.empty() || saveProjectAs(chosen))
            return;
        start = projectFileName(chosen);
    }
}

bool MainFrame::saveProjectAs(const wxString& chosen)
{
    const wxString path = projectFileName(chosen);
    // The question is there to keep the file: Return and Space answer No.
    if (wxFileExists(path)
        && showMessageBox(wxString::Format(_("File '%s' already exists, do you really want to "
                                             "overwrite it?"),
                                           path),
                          _("Confirm"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
               != wxYES)
        return false;
    // The project takes the new name only once it is written there: a refused save
    // leaves it with the file it had, which Save still writes.
    if (saveProjectTo(path))
        updateTitle(path);
    return true;
}
