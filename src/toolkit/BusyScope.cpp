#include "toolkit/BusyScope.h"

#include "ibpp.h"

#include <wx/busyinfo.h>
#include <wx/utils.h>

BusyScope::BusyScope(const wxString& message, wxWindow* parent)
    : previous(installMessageHandler(this)),
      cursor(std::make_unique<wxBusyCursor>()),
      busy(std::make_unique<wxBusyInfo>(message, parent))
{
}

BusyScope::~BusyScope()
{
    busy.reset();
    cursor.reset();
    installMessageHandler(previous);
    MessageHandler& target = messageHandler();
    for (const auto& message : held)
        message(target);
}

void BusyScope::show(Severity severity, const wxString& caption, const wxString& message,
                     wxWindow* parent)
{
    held.push_back([=](MessageHandler& target) { target.show(severity, caption, message, parent); });
}

bool BusyScope::showDismissible(const wxString& heading, const wxString& message,
                                const wxString& checkBoxLabel, wxWindow* parent)
{
    // The answer is needed now; such a warning does not wait for the busy box.
    MessageHandler* self = installMessageHandler(previous);
    const bool silenced = messageHandler().showDismissible(heading, message, checkBoxLabel, parent);
    installMessageHandler(self);
    return silenced;
}

void BusyScope::engineError(const IBPP::Exception& e)
{
    // Kept as the kind it was raised as, so that a handler may still read its codes.
    std::shared_ptr<const IBPP::Exception> copy;
    if (auto* sql = dynamic_cast<const IBPP::SQLException*>(&e))
        copy = std::make_shared<IBPP::SQLException>(*sql);
    else
        copy = std::make_shared<IBPP::Exception>(e);
    held.push_back([copy](MessageHandler& target) { target.engineError(*copy); });
}
