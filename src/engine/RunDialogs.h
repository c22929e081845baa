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
};
