#pragma once

#include "model/MessageHandler.h"

// The program's message handler: what the code below the windows says becomes a message
// box ("Warning" and "Error" boxes, the program's own box with a check box for the
// warnings one can silence, and the "Database error" box for the engine's refusals).
// The application installs it at start-up; so does the test harness.
class MessageBoxHandler : public MessageHandler
{
public:
    void show(Severity severity, const wxString& caption, const wxString& message,
              wxWindow* parent) override;
    bool showDismissible(const wxString& heading, const wxString& message,
                         const wxString& checkBoxLabel, wxWindow* parent) override;
    void engineError(const IBPP::Exception& e) override;
};
