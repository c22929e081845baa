// A message handler for tests: records what the code below the windows said, opens no
// window, and answers the warnings one may silence as told.
//
//   RecordingMessages said;
//   ScopedMessageHandler use(said);
//   ... analysis ...
//   EXPECT_EQ("XML error", said.messages.at(0).caption);
#pragma once

#include "ibpp.h"
#include "model/MessageHandler.h"

#include <vector>

class RecordingMessages : public MessageHandler
{
public:
    struct Message
    {
        Severity severity;
        wxString caption;
        wxString message;
        wxWindow* parent;
        bool dismissible;
    };

    // silence: the answer to every warning one may silence ("do not show again").
    explicit RecordingMessages(bool silence = false) : silence(silence) {}

    void show(Severity severity, const wxString& caption, const wxString& message,
              wxWindow* parent) override
    {
        messages.push_back({severity, caption, message, parent, false});
    }
    bool showDismissible(const wxString& heading, const wxString& message, const wxString&,
                         wxWindow* parent) override
    {
        messages.push_back({Severity::warning, heading, message, parent, true});
        return silence;
    }
    void engineError(const IBPP::Exception& e) override
    {
        engineErrors.push_back(e.what());
    }

    std::vector<Message> messages;
    std::vector<std::string> engineErrors;
    bool silence;
};
