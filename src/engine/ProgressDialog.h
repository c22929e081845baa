#pragma once

#include <chrono>
#include <functional>

#include <wx/progdlg.h>

#include "engine/Progress.h"

class wxWindow;

// The progress window of a run: a gauge with the current message, the elapsed time
// and a Cancel button, modal for the whole application.
//
// Refreshing the toolkit's window costs more than writing a record, so the window is
// refreshed on the first step and then only when at least refreshInterval has passed
// since the last refresh; a Cancel is noticed at a refresh. The gauge never reaches its
// maximum while the run goes on (the window would hide itself and give the other
// windows back), and without a known total the gauge pulses.
class ProgressDialog : public Progress
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds refreshInterval{250};

    // clock: where the time comes from; the steady clock when empty (tests pass their own).
    ProgressDialog(const wxString& title, const wxString& message, wxWindow* parent,
                   Clock clock = Clock());
    ~ProgressDialog() override;

    bool step(int32_t count, const wxString& message) override;
    bool update(const wxString& message) override;

    // The toolkit's window, for the tests and for a parent of boxes shown during a run.
    wxProgressDialog& getWindow() { return dialog; }

private:
    std::chrono::steady_clock::time_point now() const;
    void refresh(const wxString& message);

    double stepCount = 0;
    Clock clock;
    std::chrono::steady_clock::time_point lastRefresh;
    wxProgressDialog dialog;
};
