/*
 * Builds project files the way the wizard saves them. wizardSettings takes a new wizard's default
 * settings, sets the format values the caller passes, the shared connection values and then the
 * test's changes, and writes them as the XML header and the wizard element. recordNode builds the
 * record node with one child node per column. The two writers join these and close the root
 * element.
 */
#include "ProjectFile.h"

#include "model/ProjectSettings.h"
#include "wizard/MainWizard.h"

#include <wx/app.h>

#include <fstream>

namespace
{
// The project file's start: every key of a new wizard, with the settings the tests
// share and then changes; nodes follow.
std::string wizardSettings(std::map<std::string, std::string> values,
                           const std::map<std::string, std::string>& changes)
{
    // A wizard is made only to read its default settings, so the file holds every key a saved
    // project would have.
    auto* wizard = new MainWizard(nullptr);
    ProjectSettings settings = wizard->getDefaultSettings();
    wizard->Destroy();
    wxTheApp->ProcessPendingEvents();
    // insert leaves keys the caller already passed untouched, and the loop below lets changes
    // override anything, shared values included.
    values.insert({{"server", ""}, {"user", "SYSDBA"}, {"password", ""}, {"link", "1"}, {"case", "1"}});
    for (const auto& [key, value] : changes)
        values[key] = value;
    for (const auto& [key, value] : values)
        settings.setSetting(wxString::FromUTF8(key), wxString::FromUTF8(value));

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<wizard>";
    // The elements are written in the order the settings are iterated, not the order they were
    // set.
    for (const auto& [key, value] : settings)
        xml += "<" + key.utf8_string() + ">" + value.utf8_string() + "</" + key.utf8_string() + ">";
    return xml + "</wizard>\n";
}
} // namespace

namespace
{
// The stored record node name, mapped to table with its columns.
std::string recordNode(const std::string& name, const std::vector<StoredColumn>& columns,
                       const std::string& table)
{
    std::string xml = "<node name=\"" + name + "\" type=\"0\"><dbName>" + table + "</dbName>";
    for (const StoredColumn& c : columns)
        xml += "<node name=\"" + c.name + "\" type=\"0\"><dbName>" + c.dbName
            + "</dbName><isPrimaryKey>" + (c.key ? "1" : "0") + "</isPrimaryKey></node>";
    return xml + "</node>";
}
} // namespace

void writeCsvProject(const std::string& path, const std::map<std::string, std::string>& changes,
                     const std::vector<StoredColumn>& columns, const std::string& table)
{
    std::ofstream(path) << wizardSettings({{"formatXML", "0"},
                                           {"formatCSV", "1"},
                                           {"delimcomma", "1"},
                                           {"delimtab", "0"},
                                           {"firstlinecolnames", "1"}},
                                          changes)
                        << recordNode("people", columns, table) << "\n</root>\n";
}

void writeXmlProject(const std::string& path, const std::map<std::string, std::string>& changes,
                     const std::vector<std::string>& recordPath,
                     const std::vector<StoredColumn>& columns, const std::string& table)
{
    std::string nodes = recordNode(recordPath.back(), columns, table);
    // Wraps the record node in its ancestors, innermost first: for {"a","b","c"}, "c" is wrapped
    // by "b" and then by "a". recordPath must not be empty, since back() is read above.
    for (auto name = recordPath.rbegin() + 1; name != recordPath.rend(); ++name)
        nodes = "<node name=\"" + *name + "\" type=\"0\">" + nodes + "</node>";
    std::ofstream(path) << wizardSettings({{"formatXML", "1"}, {"formatCSV", "0"}, {"formatFlatFile", "0"}},
                                          changes)
                        << nodes << "\n</root>\n";
}
