/*
 * Base progress: update only reports whether cancel was called, and setTotal stores the count.
 */
#include "engine/Progress.h"

Progress::~Progress() = default;

bool Progress::update(const wxString&)
{
    return !cancelled;
}

void Progress::setTotal(int32_t n)
{
    total = n;
}

void Progress::cancel()
{
    cancelled = true;
}

bool Progress::isCancelled() const
{
    return cancelled;
}
