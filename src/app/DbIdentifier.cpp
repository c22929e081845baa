/*
 * Turns input names into upper-case database identifiers of at most 31 characters.
 * makeDbIdentifierText shapes a single name, and makeDbIdentifier quotes that result.
 * makeDistinctDbIdentifiers shapes each name in turn and checks it against a set of identifiers
 * already used.
 */
#include "app/DbIdentifier.h"

#include "database/TextConversion.h"

#include <set>

namespace
{
const size_t maxIdentifierLength = 31;

bool isUpperAsciiLetter(wxUniChar c)
{
    return c >= 'A' && c <= 'Z';
}

wxUniChar upperAscii(wxUniChar c)
{
    // Only a to z: other letters have no place in an unquoted identifier.
    return c >= 'a' && c <= 'z' ? wxUniChar(c.GetValue() - 'a' + 'A') : c;
}
} // namespace

wxString makeDbIdentifierText(const wxString& name)
{
    wxString result;
    bool first = true;
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it)
    {
        const wxUniChar c = upperAscii(*it);
        if (first)
        {
            first = false;
            // The first character is replaced rather than kept when it is not A-Z, so "1st" loses
            // its "1".
            if (isUpperAsciiLetter(c))
                result += c;
            else
                result += "COL";
            continue;
        }
        if (isUpperAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$')
            result += c;
        else if (c == ' ')
            result += '_';
    }
    // Only an empty name reaches this point unchanged.
    if (first)
        result = "COL";
    // The "COL" prefix counts toward the 31 characters.
    if (result.length() > maxIdentifierLength)
        result.Truncate(maxIdentifierLength);
    return result;
}

wxString makeDbIdentifier(const wxString& name)
{
    return quoteName(makeDbIdentifierText(name));
}

std::vector<wxString> makeDistinctDbIdentifiers(const std::vector<wxString>& names,
                                                const std::vector<wxString>& taken)
{
    // The engine tells names apart by their exact text.
    std::set<wxString> used(taken.begin(), taken.end());
    std::vector<wxString> identifiers;
    identifiers.reserve(names.size());
    for (const wxString& name : names)
    {
        const wxString base = makeDbIdentifierText(name);
        wxString identifier = base;
        for (int n = 2; used.count(identifier); ++n)
        {
            const wxString suffix = wxString::Format("_%d", n);
            // The base is cut to leave room for the suffix: with a 31-character base and n = 2,
            // Left(29) plus "_2" gives 31.
            identifier = base.Left(maxIdentifierLength - suffix.length()) + suffix;
        }
        // Recording the chosen identifier makes every later name in the list avoid it as well.
        used.insert(identifier);
        identifiers.push_back(identifier);
    }
    return identifiers;
}
