// What the mapping tests share: a main frame with an input tree built by hand, the
// project settings the wizard would write, a real database made the program's working
// connection, and an expectation that drives a dialog inside wxTEST_DIALOG:
//
//   wxTEST_DIALOG(frame->OnAddVirtualColumn(command),
//                 Drive<VirtualColumnDialog>([&](VirtualColumnDialog* d) { ...; return wxID_OK; }));
#pragma once

#include "../app/InputTreeFixture.h"
#include "ProgramConnection.h"
#include "TempDatabase.h"
#include "TestHarness.h"

#include "database/DatabaseConnection.h"
#include "model/NodeData.h"
#include "model/ProjectFile.h"

#include <wx/filename.h>

#include <wx/button.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

template <class Dialog>
class Drive : public wxExpectModalBase<Dialog, Drive<Dialog>>
{
public:
    explicit Drive(std::function<int(Dialog*)> play) : play(std::move(play)) {}

protected:
    int OnInvoked(Dialog* dialog) const override { return play(dialog); }

private:
    std::function<int(Dialog*)> play;
};

// Clicks a button the way the user does; true when the click went on to the dialog
// (which would then close), false when a handler kept the dialog open.
inline bool clickReachesDialog(wxDialog* dialog, wxButton* button)
{
    bool reached = false;
    auto catcher = [&](wxCommandEvent&) { reached = true; };
    dialog->Bind(wxEVT_BUTTON, catcher, button->GetId());
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    dialog->Unbind(wxEVT_BUTTON, catcher, button->GetId());
    return reached;
}

// Whether the window's update-UI handler enables it.
inline bool enabledByUpdateUi(wxWindow* window)
{
    wxUpdateUIEvent event(window->GetId());
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

class MappingFixture : public InputTreeFixture
{
protected:
    void SetUp() override
    {
        InputTreeFixture::SetUp();
        const char* values[][2] = {
            {"case", "1"}, {"empty_as_null", "1"}, {"trim", "1"}, {"date", "%Y-%m-%d"},
            {"time", "%H:%M:%S"}, {"tstmp", "%Y-%m-%d %H:%M:%S"}, {"decsep", ","},
            {"quote_names", "0"}};
        for (const auto& value : values)
            frame->getSettings().setSetting(value[0], value[1]);
    }

    void TearDown() override
    {
        InputTreeFixture::TearDown();
        DatabaseConnection::getInstance().reset();
    }

    // A database with the given tables made the program's working connection.
    void connect(const std::vector<std::string>& ddl)
    {
        database = std::make_unique<testing_support::TempDatabase>();
        database->run(ddl);
        ASSERT_TRUE(testing_support::connectProgramTo(*database));
    }

    // So that a test can tell whether a command wrote the automatic copy.
    static void removeLastProject()
    {
        const wxString path = lastProjectPath();
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
    }

    std::vector<wxTreeItemId> childrenOf(const wxTreeItemId& item)
    {
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
             c = tree->GetNextChild(item, cookie))
            children.push_back(c);
        return children;
    }
    std::vector<wxString> childNamesOf(const wxTreeItemId& item)
    {
        std::vector<wxString> names;
        for (const wxTreeItemId& c : childrenOf(item))
            names.push_back(nodeOf(c) ? nodeOf(c)->name : tree->GetItemText(c));
        return names;
    }

    wxCommandEvent command;
    std::unique_ptr<testing_support::TempDatabase> database;
};
