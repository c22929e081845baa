#pragma once

#include <wx/string.h>

class InputRecord;

// The kinds of record-level problems. An answer given with "&Always show this type of
// message" cleared is remembered per kind until the next run.
namespace RecordErrorKind
{
inline const char* const recordFail = "RECORD_FAIL";
inline const char* const invalidValue = "INVALID_VALUE";
inline const char* const recordNotExists = "RECORD NOT EXISTS";
inline const char* const recordExists = "RECORD_EXISTS";
inline const char* const badPrimaryKey = "BAD_PK";
inline const char* const recordFailCompare = "RECORD_FAIL_COMPARE";
inline const char* const invalidKeyValue = "INVALID_VALUE_2";
}

// The warnings a run gives without stopping; the user may ask not to see one again.
namespace RecordWarningKind
{
inline const char* const decimalDigitsLost = "DECIMAL_DIGITS_LOST";
}

// What a run asks the user about a record it cannot import or compare, and the
// warnings it gives on the way. The engine only talks to this interface; the run
// installs the prompt (by default RememberingPrompt over the record window), tests
// install a scripted one, the unattended run one that answers by itself.
class RecordPrompt
{
public:
    virtual ~RecordPrompt();

    // What to do about record: wxID_OK (skip it) or wxID_APPLY (set the failing value
    // to NULL; only when allowSetNull). Stopping the run throws StopImportException
    // with an empty message. keysOnly: the record's key columns identify it.
    virtual int ask(const InputRecord& record, const wxString& message, const wxString& kind,
                    bool keysOnly, bool allowSetNull) = 0;
    // A warning of a RecordWarningKind; the run goes on.
    virtual void warn(const wxString& kind, const wxString& heading, const wxString& message) = 0;
    // True when warnings of kind are not wanted any more (the user silenced them), so
    // the engine need not even word them; false by default.
    virtual bool isWarningHidden(const wxString& kind) const;
    // A run starts: forget the answers remembered in the last one.
    virtual void reset();
};

// The prompt the runs use now: the one installed, else the program's default.
RecordPrompt& recordPrompt();
// Installs prompt for every run that follows (null: the default again); returns the one
// installed before (null for the default).
RecordPrompt* installRecordPrompt(RecordPrompt* prompt);

// Installs a prompt for its own lifetime and then puts the previous one back:
//   ScriptedPrompt script({wxID_OK});
//   ScopedRecordPrompt use(script);
class ScopedRecordPrompt
{
public:
    explicit ScopedRecordPrompt(RecordPrompt& prompt) : previous(installRecordPrompt(&prompt)) {}
    ~ScopedRecordPrompt() { installRecordPrompt(previous); }
    ScopedRecordPrompt(const ScopedRecordPrompt&) = delete;
    ScopedRecordPrompt& operator=(const ScopedRecordPrompt&) = delete;

private:
    RecordPrompt* previous;
};

// The engine's one way to ask about a record: forwards to recordPrompt(). Returns
// wxID_OK (skip) or wxID_APPLY (set null); "&Stop" throws StopImportException. reset
// only forgets the remembered answers (and returns 0), as resetRecordErrorAnswers does.
int askRecordError(const InputRecord& record, const wxString& message, const wxString& kind,
                   bool keysOnly, bool allowSetNull, bool reset = false);

// Forgets every remembered answer; called at the start of each run.
void resetRecordErrorAnswers();
