#pragma once

#include "model/MessageHandler.h"

#include <functional>
#include <memory>
#include <vector>

class wxBusyInfo;
class wxBusyCursor;

// Work that blocks the GUI thread (connecting, reading the metadata): a busy box and the
// busy cursor are shown for the scope's lifetime. No event is handled meanwhile, since
// nothing yields, so no command can start; the windows are not disabled as well, since
// on GTK a message box raised after a window disabler left the box and the windows
// beneath unpainted and deaf to the mouse. What the work reports through the message
// handler meanwhile is held and passed on, in order, once the busy box is gone, so a
// box never belongs to the busy box.
class BusyScope : private MessageHandler
{
public:
    BusyScope(const wxString& message, wxWindow* parent);
    ~BusyScope() override;
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    void show(Severity severity, const wxString& caption, const wxString& message,
              wxWindow* parent) override;
    bool showDismissible(const wxString& heading, const wxString& message,
                         const wxString& checkBoxLabel, wxWindow* parent) override;
    void engineError(const IBPP::Exception& e) override;

    MessageHandler* previous;
    std::unique_ptr<wxBusyCursor> cursor;
    std::unique_ptr<wxBusyInfo> busy;
    std::vector<std::function<void(MessageHandler&)>> held;
};
