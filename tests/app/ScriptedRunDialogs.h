// Plays the user of a run without windows: records every question and message of the
// run as a line of text, answers the commit and truncation questions from its script,
// and hands out a progress sink that can press Cancel or act at a given step.
#pragma once

#include "TestHarness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "app/MainFrame.h"
#include "comparer/CompareDialog.h"
#include "engine/ImportOptionsDialog.h"
#include "engine/Progress.h"
#include "engine/RunDialogs.h"
#include "ibpp.h"

struct RunScript
{
    std::vector<std::string> log;
    bool commitAnswer = true;
    bool truncationAnswer = true;
    int cancelAtStep = 0;                  // 0: never
    std::function<void(int)> onStep;       // called with each step's number
    std::function<void(CompareDialog&)> onComparison;
    int progressWindows = 0;
};

class ScriptedRunDialogs : public RunDialogs
{
public:
    explicit ScriptedRunDialogs(RunScript& script) : script(script) {}

    std::unique_ptr<Progress> createProgress(const wxString&, const wxString&, wxWindow*) override
    {
        ++script.progressWindows;
        return std::make_unique<ScriptedProgress>(script);
    }
    bool confirmCommit(wxWindow*, int32_t imported, int32_t expected) override
    {
        script.log.push_back("commit? " + std::to_string(imported) + " of " + std::to_string(expected));
        return script.commitAnswer;
    }
    bool confirmPartialRead(wxWindow*, const wxString& why, int32_t imported) override
    {
        script.log.push_back("partial read? " + std::to_string(imported) + ": " + why.utf8_string());
        return script.commitAnswer;
    }
    void noteRecordsNotFound(const wxString& table, int32_t count) override
    {
        script.log.push_back("not found: " + std::to_string(count) + " in " + table.utf8_string());
    }
    void showStopped(wxWindow*, const wxString& message) override
    {
        script.log.push_back("stopped: " + message.utf8_string());
    }
    void warnNoColumnsMapped(wxWindow*, const wxString& node, const wxString& table) override
    {
        script.log.push_back("no columns: " + node.utf8_string() + " " + table.utf8_string());
    }
    void showDuplicateMapping(wxWindow*, const wxString& column, const wxString& first,
                              const wxString& second) override
    {
        script.log.push_back("duplicate: " + column.utf8_string() + " " + first.utf8_string() + " "
                             + second.utf8_string());
    }
    bool confirmTruncation(wxWindow*, const wxString& columns) override
    {
        script.log.push_back("truncation: " + columns.utf8_string());
        return script.truncationAnswer;
    }
    void showDatabaseError(const IBPP::Exception&) override
    {
        script.log.push_back("database error");
    }
    void showUnexpectedError(const std::exception& e) override
    {
        script.log.push_back(std::string("unexpected: ") + e.what());
    }
    void showComparison(wxDialog& dialog) override
    {
        script.log.push_back("comparison");
        auto* compare = dynamic_cast<CompareDialog*>(&dialog);
        ASSERT_NE(nullptr, compare);
        if (script.onComparison)
            script.onComparison(*compare);
    }

private:
    class ScriptedProgress : public Progress
    {
    public:
        explicit ScriptedProgress(RunScript& script) : script(script) {}
        bool step(int32_t, const wxString&) override
        {
            ++steps;
            if (script.onStep)
                script.onStep(steps);
            if (script.cancelAtStep > 0 && steps >= script.cancelAtStep)
                cancelled = true;
            return !cancelled;
        }

    private:
        RunScript& script;
        int steps = 0;
    };

    RunScript& script;
};

// A compare run of the frame's mapped input that shows every kind of record, those only
// in the table too unless missingFromInput is false; the frame's run dialogs show the
// comparer window.
inline bool runFullComparison(MainFrame& frame, bool missingFromInput = true)
{
    ImportOptionsDialog options(&frame);
    options.quickImportRadio->SetValue(false);
    options.compareRadio->SetValue(true);
    options.identicalCheck->SetValue(true);
    options.differentCheck->SetValue(true);
    options.notInDatabaseCheck->SetValue(true);
    options.missingFromInputCheck->SetValue(missingFromInput);
    return frame.runImport(options, false);
}
