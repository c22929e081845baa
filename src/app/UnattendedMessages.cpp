#include "app/UnattendedMessages.h"

#include "database/ErrorBoxes.h"
#include "database/TextConversion.h"
#include "engine/RecordPrompt.h"

#include <wx/log.h>

#include <cstdio>

// Says each error and warning of the toolkit's log, and passes the rest on to the log
// it replaced (the error output).
class UnattendedMessages::Log : public wxLogInterposer
{
public:
    explicit Log(UnattendedMessages& messages) : messages(messages) {}

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message,
                     const wxLogRecordInfo& info) override
    {
        if (level <= wxLOG_Error)
            messages.sayError(message);
        else if (level == wxLOG_Warning)
            say(message);
        else if (wxLog* shown = GetOldLog())
            shown->LogRecord(level, message, info);
    }

private:
    UnattendedMessages& messages;
};

// Says each question about a record before the prompt installed before asks it. Its
// warnings are said on their way to their box, through the message handler.
class UnattendedMessages::Prompt : public RecordPrompt
{
public:
    Prompt() : asking(recordPrompt()), replaced(installRecordPrompt(this)) {}
    ~Prompt() override { installRecordPrompt(replaced); }
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;

    int ask(const InputRecord& record, const wxString& message, const wxString& kind,
            bool keysOnly, bool allowSetNull) override
    {
        say(message);
        return asking.ask(record, message, kind, keysOnly, allowSetNull);
    }
    void warn(const wxString& kind, const wxString& heading, const wxString& message) override
    {
        asking.warn(kind, heading, message);
    }
    bool isWarningHidden(const wxString& kind) const override
    {
        return asking.isWarningHidden(kind);
    }
    void reset() override { asking.reset(); }

private:
    RecordPrompt& asking;
    RecordPrompt* replaced;
};

namespace
{
// The log that shows the toolkit's messages is made on first use: made now, it is the
// one the interposer passes them on to.
MessageHandler& currentHandler()
{
    wxLog::GetActiveTarget();
    return messageHandler();
}
} // namespace

UnattendedMessages::UnattendedMessages()
    : boxes(currentHandler()), replaced(installMessageHandler(this)),
      log(std::make_unique<Log>(*this)), prompt(std::make_unique<Prompt>())
{
}

UnattendedMessages::~UnattendedMessages()
{
    prompt.reset();
    log.reset();  // puts the log it passed messages to back
    installMessageHandler(replaced);
}

wxString UnattendedMessages::oneLine(wxString text)
{
    text.Replace("\r", "");
    text.Replace("\n\n", " ");
    text.Replace("\n", " ");
    return text;
}

void UnattendedMessages::say(const wxString& text)
{
    std::fprintf(stderr, "quarnello: %s\n", diagnosticBytes(oneLine(text)).c_str());
}

void UnattendedMessages::sayError(const wxString& text)
{
    say(text);
    if (error.empty())
        error = oneLine(text);
}

void UnattendedMessages::say(Severity severity, const wxString& text)
{
    if (severity == Severity::error)
        sayError(text);
    else
        say(text);
}

void UnattendedMessages::show(Severity severity, const wxString& caption, const wxString& message,
                              wxWindow* parent)
{
    say(severity, message);
    boxes.show(severity, caption, message, parent);
}

bool UnattendedMessages::showDismissible(const wxString& heading, const wxString& message,
                                         const wxString& checkBoxLabel, wxWindow* parent)
{
    say(heading + " " + message);
    return boxes.showDismissible(heading, message, checkBoxLabel, parent);
}

void UnattendedMessages::engineError(const IBPP::Exception& e)
{
    sayError(engineErrorText(e));
    boxes.engineError(e);
}
