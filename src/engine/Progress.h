#pragma once

#include <cstdint>

#include <wx/string.h>

// Where a run reports its progress and learns that the user wants to stop. The engine
// only talks to this interface; the window behind it is ProgressDialog.
class Progress
{
public:
    // The gauge runs from 0 to this many positions whatever the number of steps.
    static constexpr double gaugeRange = 800.0;

    virtual ~Progress();

    // count more records are done. False once the user has cancelled.
    virtual bool step(int32_t count, const wxString& message) = 0;
    // Shows a new message at the current position. False once cancelled.
    virtual bool update(const wxString& message);
    // The number of steps that fill the gauge; 0 means not known.
    virtual void setTotal(int32_t total);
    virtual void cancel();
    virtual bool isCancelled() const;

protected:
    double total = 0;
    double position = 0;   // 0 to gaugeRange
    bool cancelled = false;
};
