#include "app/AssertionLine.h"

#include "app/UnattendedMessages.h"

#include <wx/debug.h>

namespace
{
// Not translated: the tests of the built program look for it.
const char assertionPrefix[] = "assertion failed: ";
} // namespace

void writeAssertionLine(const wxString& file, int line, const wxString& func,
                        const wxString& cond, const wxString& msg)
{
    // The toolkit's own wording of an assertion, after the program's prefix.
    wxString text = assertionPrefix + file + wxString::Format("(%d): ", line);
    if (!cond.empty())
        text += "assert \"" + cond + "\" failed";
    if (!func.empty())
        text += " in " + func + "()";
    if (!msg.empty())
        text += ": " + msg;
    UnattendedMessages::say(text);
}

void sendAssertionsToErrorOutput()
{
    wxSetAssertHandler(writeAssertionLine);
}

bool holdsAssertionLine(const std::string& text)
{
    const std::string line = std::string("quarnello: ") + assertionPrefix;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        if (at == 0 || text[at - 1] == '\n')
            return true;
    return false;
}
