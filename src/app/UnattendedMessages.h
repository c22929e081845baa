// While the unattended run goes on, every message meant for its user also goes to the
// error output as one line, before it is shown: a run that a script ends (timeout)
// while a box waits for a click still tells why. It catches what the code below the
// windows says (as the installed MessageHandler, passing each message on to the one it
// replaced), the record prompts of the run (passed on to the prompt installed before)
// and the toolkit's log (a file the toolkit could not open); the run's own boxes say
// theirs through say(). The first error is kept, so that the line that ends a failed
// run names its reason.
#pragma once

#include "model/MessageHandler.h"

#include <memory>

class UnattendedMessages : public MessageHandler
{
public:
    // Installs itself for its lifetime: as the message handler, the record prompt and
    // in the log.
    UnattendedMessages();
    ~UnattendedMessages() override;
    UnattendedMessages(const UnattendedMessages&) = delete;
    UnattendedMessages& operator=(const UnattendedMessages&) = delete;

    void show(Severity severity, const wxString& caption, const wxString& message,
              wxWindow* parent) override;
    bool showDismissible(const wxString& heading, const wxString& message,
                         const wxString& checkBoxLabel, wxWindow* parent) override;
    void engineError(const IBPP::Exception& e) override;

    // Writes "quarnello: " and text as one line of the error output.
    static void say(const wxString& text);
    // The same for an error, which is kept when it is the first.
    void sayError(const wxString& text);
    // One of the two, by severity.
    void say(Severity severity, const wxString& text);
    // The first error said, as one line; empty when there was none.
    const wxString& firstError() const { return error; }

    // A message as one line of the error output: its line breaks become blanks.
    static wxString oneLine(wxString text);

private:
    class Log;
    class Prompt;
    MessageHandler& boxes;
    MessageHandler* replaced;
    std::unique_ptr<Log> log;
    std::unique_ptr<Prompt> prompt;
    wxString error;
};
