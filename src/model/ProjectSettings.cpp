/*
 * Holds a project's settings as a map from key to text and reads typed values out of it. Every
 * read goes through hasSetting, and getSetting turns a missing key into FRError. The number, flag
 * and format readers are built on getSetting, so a missing or malformed setting reaches the caller
 * as FRError. setSetting raises the modified flag only when a key is added or its text really
 * changes.
 */
#include "model/ProjectSettings.h"

#include "database/FRError.h"
#include "model/MessageHandler.h"
#include "model/NumberText.h"

#include <wx/intl.h>

ProjectSettings::ProjectSettings()
    : modified(false)
{
}

void ProjectSettings::checkInitialized(const ProjectSettings* settings)
{
    if (!settings)
        throw FRError(_("Project settings object not initialized"));
}

bool ProjectSettings::hasSetting(const wxString& key, wxString& value) const
{
    checkInitialized(this);
    const_iterator it = values.find(key);
    if (it == values.end())
        return false;
    value = it->second;
    return true;
}

void ProjectSettings::setSetting(const wxString& key, const wxString& value)
{
    checkInitialized(this);
    // emplace inserts only a new key and otherwise leaves the old text alone, so setting the same
    // text again leaves modified as it was.
    std::pair<Values::iterator, bool> added = values.emplace(key, value);
    if (added.second)
    {
        modified = true;
    }
    else if (added.first->second != value)
    {
        added.first->second = value;
        modified = true;
    }
}

wxString ProjectSettings::getSetting(const wxString& key) const
{
    wxString value;
    if (!hasSetting(key, value))
        throw FRError(_("Setting not found: ") + key);
    return value;
}

int32_t ProjectSettings::getSettingNumber(const wxString& key) const
{
    wxString value = getSetting(key);
    int32_t number;
    if (!parseInt32(value, number))
        throw FRError(_("Cannot convert value to number: ") + value);
    return number;
}

bool ProjectSettings::getSettingBool(const wxString& key) const
{
    // Any other text reads false: "true", "yes" and "0" alike.
    return getSetting(key) == "1";
}

void ProjectSettings::keepConnectionSettings()
{
    static const wxString kept[] = {"database_charset", "database_path", "file_charset",
        "formatCSV", "formatFlatFile", "formatXML", "input_file", "password", "server",
        "user"};
    Values connection;
    for (const wxString& key : kept)
    {
        const_iterator it = values.find(key);
        if (it != values.end())
            connection.insert(*it);
    }
    // The swap replaces the whole map, so every key outside the list is gone; the modified flag is
    // not touched here.
    values.swap(connection);
}

std::set<int32_t> ProjectSettings::fixedWidthMarkers() const
{
    std::set<int32_t> markers;
    wxString value;
    // The loop stops at the first missing number: with marker_1, marker_2 and marker_4 set, only
    // the first two are read. A marker that does not parse is skipped, and the loop goes on.
    for (int n = 1; hasSetting(wxString::Format("marker_%d", n), value); ++n)
    {
        int32_t position;
        if (parseInt32(value, position))
            markers.insert(position);
        else
            messageHandler().show(MessageHandler::Severity::error, _("Error"),
                                  _("Cannot convert numeric value for marker"));
    }
    return markers;
}

wxString ProjectSettings::csvDelimiter() const
{
    // The flags are checked in this order and the first set one wins. Each flag must exist or
    // FRError is thrown, and delimothertext is read only when all three are off.
    if (getSettingBool("delimtab"))
        return "\t";
    if (getSettingBool("delimcomma"))
        return ",";
    if (getSettingBool("delimsemicolon"))
        return ";";
    return getSetting("delimothertext");
}

wxString ProjectSettings::recordSeparator() const
{
    wxString separator = getSetting("record_separator");
    // The stored text is compared with the translated label, so an empty result means the
    // separator is detected.
    if (separator == _("auto-detect"))
        return wxString();
    if (separator == "CRLF")
        return "\r\n";
    if (separator == "CR")
        return "\r";
    if (separator == "LF")
        return "\n";
    // Any other stored text is used as the separator as it stands.
    return separator;
}

wxString ProjectSettings::textQualifier() const
{
    if (getSettingBool("qualnone"))
        return wxString();
    if (getSettingBool("qualdbl"))
        return "\"";
    if (getSettingBool("qualsingle"))
        return "'";
    return getSetting("qualothertext");
}

bool ProjectSettings::firstLineHasNames() const
{
    // formatCSV chooses which key is read, and any other format reads the fixed-width key.
    if (getSettingBool("formatCSV"))
        return getSettingBool("firstlinecolnames");
    return getSettingBool("flat_colnames_first_line");
}
