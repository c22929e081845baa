// Drives a MainWizard through its real modal run: the steps are queued with CallAfter
// and run one after the other inside the wizard's event loop; message boxes are
// recorded and answered OK; a watchdog ends a run that a step left hanging.
//
//   WizardDriver drive(wizard);
//   drive.step([&] { ... checks on the start page ... });
//   drive.next();                 // presses Next
//   drive.finish();               // Next on the final page
//   EXPECT_TRUE(drive.run(MainWizard::startPageIndex));
#pragma once

#include "MessageBoxCapture.h"
#include "TestHarness.h"

#include "wizard/MainWizard.h"

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

class WizardDriver : public wxModalDialogHook
{
public:
    explicit WizardDriver(MainWizard& wizard) : wizard(wizard) {}

    void step(std::function<void()> action) { steps.push_back(std::move(action)); }
    void next() { step([this] { press(wxID_FORWARD); }); }
    void back() { step([this] { press(wxID_BACKWARD); }); }
    // The final page's Next button is its Finish button.
    void finish() { next(); }
    void cancel() { step([this] { press(wxID_CANCEL); }); }
    // Runs fn with the page shown now.
    void onPage(std::function<void(wxWizardPage*)> fn)
    {
        step([this, fn] { fn(wizard.GetCurrentPage()); });
    }
    // Expects the page shown now to be `page`.
    void expectPage(wxWizardPage* page, const char* what)
    {
        step([this, page, what] {
            EXPECT_EQ(page, wizard.GetCurrentPage()) << "expected the " << what << " page";
        });
    }

    // Runs the wizard from the page index; the result of runFromPage.
    bool run(int pageIndex)
    {
        testing_support::RealModalRun allow(&wizard);
        Register();
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ADD_FAILURE() << "the wizard was still running after its last step";
            wizard.EndModal(wxID_CANCEL);
        });
        watchdog.StartOnce(20000);
        if (!steps.empty())
            wizard.CallAfter([this] { runStep(0); });
        const bool result = wizard.runFromPage(pageIndex);
        watchdog.Stop();
        Unregister();
        EXPECT_EQ(steps.size(), done) << "not every step ran";
        return result;
    }

    std::vector<ShownMessageBox> boxes;  // every message box shown, in order

    void press(int id)
    {
        wxWindow* button = wizard.FindWindow(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dialog == &wizard)
            return wxID_NONE;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back({box->GetCaption(), box->GetMessage(), box->GetMessageDialogStyle(),
                             box->GetParent()});
            return wxID_OK;
        }
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    void runStep(size_t i)
    {
        steps[i]();
        done = i + 1;
        if (i + 1 < steps.size() && wizard.IsModal())
            wizard.CallAfter([this, i] { runStep(i + 1); });
    }

    MainWizard& wizard;
    std::vector<std::function<void()>> steps;
    size_t done = 0;
};
