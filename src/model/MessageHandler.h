#pragma once

#include <wx/string.h>

class wxWindow;

namespace IBPP
{
class Exception;
}

// Where the code below the windows tells the user something: the input analysis, the
// project's settings, the file readers, and the connection and metadata code. None of
// them opens a window itself. The application installs the handler that shows message
// boxes (MessageBoxHandler in app/); the unattended run can install one that writes to
// stderr, and a test one that records what was said.
class MessageHandler
{
public:
    enum class Severity
    {
        warning,
        error
    };

    virtual ~MessageHandler();

    // A message the user can only acknowledge. parent: the window it belongs to, a hint
    // for handlers that show windows (null: the active one).
    virtual void show(Severity severity, const wxString& caption, const wxString& message,
                      wxWindow* parent = nullptr) = 0;
    // A warning the user may silence with a check box labelled checkBoxLabel; true when
    // the user asked not to see it again.
    virtual bool showDismissible(const wxString& heading, const wxString& message,
                                 const wxString& checkBoxLabel, wxWindow* parent = nullptr) = 0;
    // The database engine refused an operation of the connection or metadata code.
    virtual void engineError(const IBPP::Exception& e) = 0;
};

// The handler installed now; before the application installs one, a handler that writes
// every message as a line of the error output.
MessageHandler& messageHandler();
// Installs handler (null: the error output's handler again); returns the one installed
// before (null for the error output's).
MessageHandler* installMessageHandler(MessageHandler* handler);

// Installs a handler for its own lifetime and then puts the previous one back.
class ScopedMessageHandler
{
public:
    explicit ScopedMessageHandler(MessageHandler& handler)
        : previous(installMessageHandler(&handler))
    {
    }
    ~ScopedMessageHandler() { installMessageHandler(previous); }
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

private:
    MessageHandler* previous;
};
