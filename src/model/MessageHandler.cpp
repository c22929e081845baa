#include "model/MessageHandler.h"

#include "database/TextConversion.h"
#include "ibpp.h"

#include <wx/log.h>

namespace
{
// Until the application installs its handler: the toolkit's log, which a console
// program prints and a GUI program collects.
class LogMessageHandler : public MessageHandler
{
public:
    void show(Severity severity, const wxString& caption, const wxString& message,
              wxWindow*) override
    {
        if (severity == Severity::error)
            wxLogError("%s: %s", caption, message);
        else
            wxLogWarning("%s: %s", caption, message);
    }
    bool showDismissible(const wxString& heading, const wxString& message, const wxString&,
                         wxWindow*) override
    {
        wxLogWarning("%s: %s", heading, message);
        return false;
    }
    void engineError(const IBPP::Exception& e) override
    {
        wxLogError("%s", diagnosticText(e.what()));
    }
};

MessageHandler* installed = nullptr;
} // namespace

MessageHandler::~MessageHandler() = default;

MessageHandler& messageHandler()
{
    static LogMessageHandler logHandler;
    return installed ? *installed : logHandler;
}

MessageHandler* installMessageHandler(MessageHandler* handler)
{
    MessageHandler* previous = installed;
    installed = handler;
    return previous;
}
