/*
 * Drives the toolkit's modal progress window from the engine's steps. step moves the position in
 * proportion to the total, and refreshes on the first step or once refreshInterval has passed
 * since the last refresh; update refreshes at once. Each refresh marks cancelled when the window
 * reports Cancel.
 */
#include "engine/ProgressDialog.h"

#include <algorithm>

ProgressDialog::ProgressDialog(const wxString& title, const wxString& message,
                               wxWindow* parent, Clock clock)
    : clock(std::move(clock)),
      dialog(title, message, int(gaugeRange), parent,
             wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME)
{
}

ProgressDialog::~ProgressDialog() = default;

std::chrono::steady_clock::time_point ProgressDialog::now() const
{
    return clock ? clock() : std::chrono::steady_clock::now();
}

void ProgressDialog::refresh(const wxString& message)
{
    bool goOn;
    if (total > 0)
    {
        // One short of the maximum: reaching it would hide the window mid-run.
        const int shown = std::min(int(position), int(gaugeRange) - 1);
        goOn = dialog.Update(shown, message);
    }
    else
        goOn = dialog.Pulse(message);
    if (!goOn)
        cancelled = true;
    lastRefresh = now();
}

bool ProgressDialog::step(int32_t count, const wxString& message)
{
    if (total > 0)
        position = std::min(position + count * gaugeRange / total, gaugeRange);
    const bool first = stepCount == 0;
    stepCount += 1;
    if (first || now() - lastRefresh >= refreshInterval)
        refresh(message);
    return !cancelled;
}

bool ProgressDialog::update(const wxString& message)
{
    refresh(message);
    return !cancelled;
}
