// Drives a MainWizard through its real modal run: the steps are queued with CallAfter
// and run one after the other inside the wizard's event loop; message boxes are
// recorded and answered OK; a watchdog ends a run that a step left hanging.
//
//   WizardDriver drive(wizard);
//   drive.step([&] { ... checks on the start page ... });
//   drive.next();                 // presses Next
//   drive.finish();               // Next on the final page
//   EXPECT_TRUE(drive.run(MainWizard::startPageIndex));
//
// Code that makes and runs a wizard itself (the main window's project commands) is
// driven the same way: the steps start when the wizard shows.
//
//   WizardDriver drive;
//   drive.onPage([&](wxWizardPage*) { ... drive.wizard() ... });
//   drive.during([&] { frame->startProject(false); });
#pragma once

#include "MessageBoxCapture.h"
#include "TestHarness.h"

#include "wizard/MainWizard.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

class WizardDriver : public wxModalDialogHook
{
public:
    WizardDriver() = default;
    explicit WizardDriver(MainWizard& wizard) : shown(&wizard) {}

    // The wizard being driven (null before it showed, when not given).
    MainWizard* wizard() const { return shown; }

    void step(std::function<void()> action) { steps.push_back(std::move(action)); }
    void next() { step([this] { press(wxID_FORWARD); }); }
    void back() { step([this] { press(wxID_BACKWARD); }); }
    // The final page's Next button is its Finish button.
    void finish() { next(); }
    void cancel() { step([this] { press(wxID_CANCEL); }); }
    // Runs fn with the page shown now.
    void onPage(std::function<void(wxWizardPage*)> fn)
    {
        step([this, fn] { fn(shown->GetCurrentPage()); });
    }
    // Expects the page shown now to be `page`.
    void expectPage(wxWizardPage* page, const char* what)
    {
        step([this, page, what] {
            EXPECT_EQ(page, shown->GetCurrentPage()) << "expected the " << what << " page";
        });
    }

    // Runs the wizard from the page index; the result of runFromPage.
    bool run(int pageIndex)
    {
        bool result = false;
        during([&] { result = shown->runFromPage(pageIndex); });
        return result;
    }

    // Runs code that shows a wizard; the steps drive the first wizard shown.
    void during(const std::function<void()>& code)
    {
        Register();
        code();
        Unregister();
        EXPECT_EQ(steps.size(), done) << "not every step ran";
    }

    std::vector<ShownMessageBox> boxes;  // every message box shown, in order

    // Sets the wizard's field of that name as the user does: a text typed, a radio
    // button or check box set by "1".
    void set(const char* name, const wxString& value)
    {
        wxWindow* w = wxWindow::FindWindowByName(name, shown);
        ASSERT_NE(nullptr, w) << name;
        if (auto* text = dynamic_cast<wxTextCtrl*>(w))
            text->SetValue(value);
        else if (auto* radio = dynamic_cast<wxRadioButton*>(w))
            radio->SetValue(value == "1");
        else if (auto* check = dynamic_cast<wxCheckBox*>(w))
            check->SetValue(value == "1");
    }

    void press(int id)
    {
        wxWindow* button = shown->FindWindow(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* wizardShown = dynamic_cast<MainWizard*>(dialog);
        if (wizardShown && (!shown || wizardShown == shown) && !allowed)
        {
            shown = wizardShown;
            allowed = std::make_unique<testing_support::RealModalRun>(shown);
            watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                ADD_FAILURE() << "the wizard was still running after its last step";
                shown->EndModal(wxID_CANCEL);
            });
            watchdog.StartOnce(20000);
            if (!steps.empty())
                shown->CallAfter([this] { runStep(0); });
            return wxID_NONE;
        }
        if (auto* box = dynamic_cast<MessageBoxDialog*>(dialog))
        {
            boxes.push_back({box->getCaption(), box->getMessage(), box->getStyle(),
                             box->GetParent()});
            return wxID_OK;
        }
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == shown && allowed)
        {
            watchdog.Stop();
            allowed.reset();
        }
    }

private:
    void runStep(size_t i)
    {
        steps[i]();
        done = i + 1;
        if (i + 1 < steps.size() && shown->IsModal())
            shown->CallAfter([this, i] { runStep(i + 1); });
    }

    MainWizard* shown = nullptr;
    std::unique_ptr<testing_support::RealModalRun> allowed;
    wxTimer watchdog;
    std::vector<std::function<void()>> steps;
    size_t done = 0;
};
