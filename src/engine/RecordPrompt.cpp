/*
 * Holds the process-wide record prompt: a null installed pointer selects the default
 * RememberingPrompt. askRecordError and resetRecordErrorAnswers both go through recordPrompt().
 */
#include "engine/RecordPrompt.h"

#include "engine/RememberingPrompt.h"

namespace
{
RecordPrompt* installed = nullptr;
}

RecordPrompt::~RecordPrompt() = default;

void RecordPrompt::reset() {}

bool RecordPrompt::isWarningHidden(const wxString&) const
{
    return false;
}

RecordPrompt& recordPrompt()
{
    return installed ? *installed : defaultRecordPrompt();
}

RecordPrompt* installRecordPrompt(RecordPrompt* prompt)
{
    // Returns the old pointer so that ScopedRecordPrompt can put it back.
    RecordPrompt* previous = installed;
    installed = prompt;
    return previous;
}

int askRecordError(const InputRecord& record, const wxString& message, const wxString& kind,
                   bool keysOnly, bool allowSetNull, bool reset)
{
    if (reset)
    {
        resetRecordErrorAnswers();
        // A reset call asks nothing and returns 0.
        return 0;
    }
    return recordPrompt().ask(record, message, kind, keysOnly, allowSetNull);
}

void resetRecordErrorAnswers()
{
    recordPrompt().reset();
}
