#pragma once

#include "engine/RecordPrompt.h"

#include <functional>
#include <map>
#include <set>

// The program's record prompt: asks through a window, remembers an answer per kind of
// problem once the user clears "&Always show this type of message" (until the next
// run), turns anything but skip or set null (the "&Stop" button, Escape, the close box)
// into StopImportException, and keeps a warning quiet for the rest of the program's run
// once the user ticks "Do not show this warning again". The windows are handed in, so
// these rules are tested without a display.
class RememberingPrompt : public RecordPrompt
{
public:
    // What the user did in the record window: the button that closed it, and the state
    // of "&Always show this type of message".
    struct Answer
    {
        int button;
        bool alwaysShow;
    };
    using RecordWindow = std::function<Answer(const InputRecord& record, const wxString& message,
                                              bool keysOnly, bool allowSetNull)>;
    // Shows a warning with "Do not show this warning again"; true when it was ticked.
    using WarningWindow = std::function<bool(const wxString& heading, const wxString& message)>;

    RememberingPrompt(RecordWindow recordWindow, WarningWindow warningWindow);

    int ask(const InputRecord& record, const wxString& message, const wxString& kind,
            bool keysOnly, bool allowSetNull) override;
    void warn(const wxString& kind, const wxString& heading, const wxString& message) override;
    // Forgets the answers; a warning the user silenced stays silent.
    void reset() override;

    bool isWarningHidden(const wxString& kind) const override
    {
        return hiddenWarnings.count(kind) > 0;
    }
    void setWarningHidden(const wxString& kind, bool hidden);

private:
    RecordWindow recordWindow;
    WarningWindow warningWindow;
    std::map<wxString, int> answers;
    std::set<wxString> hiddenWarnings;
};

// The program's default prompt: RememberingPrompt over RecordDialog and the warning box.
RememberingPrompt& defaultRecordPrompt();
