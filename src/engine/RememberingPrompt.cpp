#include "engine/RememberingPrompt.h"

#include "engine/StopImportException.h"

#include <wx/defs.h>

RememberingPrompt::RememberingPrompt(RecordWindow recordWindow, WarningWindow warningWindow)
    : recordWindow(std::move(recordWindow)), warningWindow(std::move(warningWindow))
{
}

int RememberingPrompt::ask(const InputRecord& record, const wxString& message,
                           const wxString& kind, bool keysOnly, bool allowSetNull)
{
    // A remembered "Set null" does not answer a question that does not offer it (a key
    // column's value): that one is asked.
    auto it = answers.find(kind);
    if (it != answers.end() && (it->second != wxID_APPLY || allowSetNull))
        return it->second;
    const Answer answer = recordWindow(record, message, keysOnly, allowSetNull);
    // Anything but skip or set null stops the run, and is never remembered.
    if (answer.button != wxID_OK && !(answer.button == wxID_APPLY && allowSetNull))
        throw StopImportException();
    if (!answer.alwaysShow)
        answers.emplace(kind, answer.button);
    return answer.button;
}

void RememberingPrompt::warn(const wxString& kind, const wxString& heading,
                             const wxString& message)
{
    if (isWarningHidden(kind))
        return;
    if (warningWindow(heading, message))
        hiddenWarnings.insert(kind);
}

void RememberingPrompt::reset()
{
    answers.clear();
}

void RememberingPrompt::setWarningHidden(const wxString& kind, bool hidden)
{
    if (hidden)
        hiddenWarnings.insert(kind);
    else
        hiddenWarnings.erase(kind);
}
