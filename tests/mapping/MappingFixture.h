// What the mapping tests share: a main frame with an input tree built by hand, the
// project settings the wizard would write, and a real database made the program's
// working connection.
#pragma once

#include "../app/DriveDialog.h"
#include "../app/PropertiesFixture.h"
#include "../app/ScriptedRunDialogs.h"
#include "ScriptedPrompt.h"

#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "database/DatabaseConnection.h"
#include "engine/ImportOptionsDialog.h"
#include "engine/RecordPrompt.h"
#include "model/NodeData.h"
#include "model/ProjectFile.h"

#include <wx/aui/auibook.h>
#include <wx/filename.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Whether the window's update-UI handler enables it.
inline bool enabledByUpdateUi(wxWindow* window)
{
    wxUpdateUIEvent event(window->GetId());
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

class MappingFixture : public PropertiesFixture
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        const char* values[][2] = {
            {"empty_as_null", "1"}, {"trim", "1"}, {"date", "%Y-%m-%d"}, {"time", "%H:%M:%S"},
            {"tstmp", "%Y-%m-%d %H:%M:%S"}, {"decsep", ","}};
        for (const auto& value : values)
            frame->getSettings().setSetting(value[0], value[1]);
    }

    // So that a test can tell whether a command wrote the automatic copy.
    static void removeLastProject()
    {
        const wxString path = lastProjectPath();
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
    }

    std::vector<wxString> childNamesOf(const wxTreeItemId& item)
    {
        std::vector<wxString> names;
        for (const wxTreeItemId& c : childrenOf(item))
            names.push_back(nodeOf(c) ? nodeOf(c)->name : tree->GetItemText(c));
        return names;
    }

    // A quick import of the mapped tree that inserts and never updates, with the run's
    // questions answered by runScript.
    bool runQuickInsert()
    {
        frame->setRunDialogs(std::make_unique<ScriptedRunDialogs>(runScript));
        ImportOptionsDialog options(frame);
        options.quickImportRadio->SetValue(true);
        options.insertCheck->SetValue(true);
        options.updateCheck->SetValue(false);
        return frame->runImport(options, true);
    }

    // The same, that fails the test on any question or warning of the run.
    void importQuietly()
    {
        ScriptedPrompt prompt;
        ScopedRecordPrompt use(prompt);
        EXPECT_TRUE(runQuickInsert());
        for (const ScriptedPrompt::Question& q : prompt.asked)
            ADD_FAILURE() << "asked: " << q.message.utf8_string();
        for (const ScriptedPrompt::Warning& w : prompt.warnings)
            ADD_FAILURE() << "warned: " << w.message.utf8_string();
    }

    // The comparer's legend after a comparison of the file with its table, which asks
    // nothing and warns of nothing.
    std::vector<wxString> compareLegend()
    {
        std::vector<wxString> legend;
        runScript.onComparison = [&](CompareDialog& dialog) {
            wxAuiNotebook* notebook = dialog.getNotebook();
            ASSERT_EQ(1u, notebook->GetPageCount());
            if (auto* panel = dynamic_cast<ComparePanel*>(notebook->GetPage(0)))
                legend = panel->legendTexts();
        };
        frame->setRunDialogs(std::make_unique<ScriptedRunDialogs>(runScript));
        ScriptedPrompt prompt;
        ScopedRecordPrompt use(prompt);
        EXPECT_TRUE(runFullComparison(*frame));
        EXPECT_TRUE(prompt.asked.empty() && prompt.warnings.empty());
        return legend;
    }

    // The legend of a comparison that found rows records, all identical.
    static std::vector<wxString> identical(int rows)
    {
        return {"Showing records that are:", wxString::Format("Identical (%d)", rows),
                "Different (0)", "New (0)", "Not found in input file (0)"};
    }

    wxCommandEvent command;
    RunScript runScript;
};
