/*
 * Keeps the installed handler in a file-scope pointer and falls back to a handler that writes each
 * message as one line on the error output.
 */
#include "model/MessageHandler.h"

#include "database/TextConversion.h"
#include "ibpp.h"

#include <cstdio>

namespace
{
// Until the application installs its handler: one line each on the error output.
class ErrorOutputMessageHandler : public MessageHandler
{
public:
    void show(Severity severity, const wxString& caption, const wxString& message,
              wxWindow*) override
    {
        say(severity == Severity::error ? "Error" : "Warning", caption + ": " + message);
    }
    bool showDismissible(const wxString& heading, const wxString& message, const wxString&,
                         wxWindow*) override
    {
        say("Warning", heading + ": " + message);
        // Nothing on the error output can be ticked, so the warning is never silenced and is shown
        // again each time.
        return false;
    }
    void engineError(const IBPP::Exception& e) override
    {
        say("Error", diagnosticText(e.what()));
    }

private:
    static void say(const char* level, const wxString& text)
    {
        std::fprintf(stderr, "%s: %s\n", level, diagnosticBytes(text).c_str());
    }
};

MessageHandler* installed = nullptr;
} // namespace

MessageHandler::~MessageHandler() = default;

MessageHandler& messageHandler()
{
    static ErrorOutputMessageHandler errorOutput;
    // A null pointer means nothing is installed, and the error output's handler answers.
    return installed ? *installed : errorOutput;
}

MessageHandler* installMessageHandler(MessageHandler* handler)
{
    // The previous handler is handed back so that the caller, as ScopedMessageHandler does, can
    // reinstall it afterwards.
    MessageHandler* previous = installed;
    installed = handler;
    return previous;
}
