#pragma once

#include <exception>

#include <wx/string.h>

class wxWindow;

// The questions and reports of writing chosen rows back, kept apart from the windows
// that ask them so that the write-back's decisions can be driven without clicks.
class WriteBackPrompt
{
public:
    enum class RowAnswer
    {
        skip,     // go on with the next row; the failed one stays
        commit,   // stop here and commit what was written
        rollback  // stop here and write nothing
    };

    virtual ~WriteBackPrompt() = default;
    // A row could not be written. autoSkip receives "Automatically skip records".
    virtual RowAnswer askRowFailed(const wxString& heading, const wxString& message,
                                   bool& autoSkip) = 0;
    // A failure that ended the command; its transaction is already rolled back.
    virtual void showCommandFailed(const std::exception& e) = 0;
    // Whether to delete the chosen rows although some of them may be in the input file.
    virtual bool confirmDelete(const wxString& heading, const wxString& message) = 0;
};

// The prompts as message boxes over the compare panel: the row prompt with "&Skip
// record", "&Commit" and "&Rollback" (closing it rolls back), "Database Error" for an
// engine error that ended the command and "Unexpected Error" for anything else, and
// the question before a Delete with "&Delete" and "Cancel", Cancel the default button
// (closing it cancels too).
class WriteBackMessageBoxes : public WriteBackPrompt
{
public:
    explicit WriteBackMessageBoxes(wxWindow* parent) : parent(parent) {}
    RowAnswer askRowFailed(const wxString& heading, const wxString& message, bool& autoSkip) override;
    void showCommandFailed(const std::exception& e) override;
    bool confirmDelete(const wxString& heading, const wxString& message) override;

private:
    wxWindow* parent;
};
