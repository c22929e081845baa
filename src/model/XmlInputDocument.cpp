#include "model/XmlInputDocument.h"

#include "model/InputRefusal.h"
#include "model/MessageHandler.h"
#include "model/XmlInputAnalysis.h"

#include <wx/intl.h>

bool XmlInputDocument::analyze(XmlInputAnalysis& analysis, const wxString& path)
{
    // Taken before the file is opened: a change made while it loads is seen by the
    // next run.
    stamp = FileStamp::of(path);
    if (analysis.analyzeXmlInput(path, document))
        return true;
    stamp = FileStamp();
    return false;
}

bool XmlInputDocument::refresh(XmlInputAnalysis& analysis, const wxString& path,
                               wxWindow* messageParent)
{
    const FileStamp now = FileStamp::of(path);
    if (now.sameAs(stamp))
        return true;
    // The old content is of no use any more, whatever the load gives: it goes first,
    // so that the two are never held at once.
    document = wxXmlDocument();
    stamp = FileStamp();
    // Opening a named pipe would wait for a writer.
    const wxString refusal = nonRegularFileRefusal(path);
    if (!refusal.empty())
    {
        messageHandler().show(MessageHandler::Severity::error, _("Error"), refusal,
                              messageParent);
        return false;
    }
    int64_t startTags = 0;
    if (!analysis.loadXmlDocument(path, document, startTags))
        return false;
    stamp = now;
    return true;
}
