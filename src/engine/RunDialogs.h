#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include <wx/string.h>

class Progress;
class wxDialog;
class wxWindow;

namespace IBPP
{
class Exception;
}

// The questions a run asks and the messages it shows, apart from the record prompt:
// the checks before a run, the commit question, a stopped or failed run, and the
// windows it opens (progress, the data comparer). Each default shows the program's box
// over parent; tests and the benchmarks replace single answers without windows.
class RunDialogs
{
public:
    virtual ~RunDialogs();

    // The progress window of a run or of the missing-rows scan.
    virtual std::unique_ptr<Progress> createProgress(const wxString& title,
                                                     const wxString& message, wxWindow* parent);
    // "Import complete" (every expected record imported) or "Partial import"; true to
    // commit.
    virtual bool confirmCommit(wxWindow* parent, int32_t imported, int32_t expected);
    // "Partial import" after a reading of the input that stopped before its end (why
    // names what stopped it); asked even when the run may commit without asking. True
    // to commit what was imported.
    virtual bool confirmPartialRead(wxWindow* parent, const wxString& why, int32_t imported);
    // After the reading: an update without inserts found no row for count records of
    // table. Those records count as imported, and the interactive run has asked about
    // each where it was told to; by default nothing more is shown.
    virtual void noteRecordsNotFound(const wxString& table, int32_t count);
    // "Import stopped" with the reason of a stop.
    virtual void showStopped(wxWindow* parent, const wxString& message);
    // A mapped table node without a mapped column: the run goes on without it.
    virtual void warnNoColumnsMapped(wxWindow* parent, const wxString& node,
                                     const wxString& table);
    // Two value nodes of one record node mapped to one column.
    virtual void showDuplicateMapping(wxWindow* parent, const wxString& column,
                                      const wxString& firstNode, const wxString& secondNode);
    // Columns shorter than their input (one line each); true to go on.
    virtual bool confirmTruncation(wxWindow* parent, const wxString& columns);
    // A run ended by a database error or by an unexpected one.
    virtual void showDatabaseError(const IBPP::Exception& e);
    virtual void showUnexpectedError(const std::exception& e);
    // Shows a finished comparison's window modally.
    virtual void showComparison(wxDialog& dialog);
    // The status closing the window gives once an import is committed now; complete:
    // every expected record was imported and the input was read to its end. -1: the
    // commit does not change it (an interactive session's window ends as it would
    // have, whatever it imported).
    virtual int exitStatusIfCommitted(bool complete) const;

protected:
    // The message boxes of the defaults above (not the truncation question's own
    // dialog, nor the error boxes): a replacement that must hear each of them before
    // it shows needs no copy of their texts. style as wxMessageBox takes it; returns
    // its answer.
    virtual int showBox(wxWindow* parent, const wxString& caption, const wxString& message,
                        long style);
};
