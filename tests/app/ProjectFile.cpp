#include "ProjectFile.h"

#include "model/ProjectSettings.h"
#include "wizard/MainWizard.h"

#include <wx/app.h>

#include <fstream>

void writeCsvProject(const std::string& path, const std::map<std::string, std::string>& changes,
                     const std::vector<StoredColumn>& columns, const std::string& table)
{
    auto* wizard = new MainWizard(nullptr);
    ProjectSettings settings = wizard->getDefaultSettings();
    wizard->Destroy();
    wxTheApp->ProcessPendingEvents();
    std::map<std::string, std::string> values = {
        {"server", ""},       {"user", "SYSDBA"},     {"password", ""},
        {"formatXML", "0"},   {"formatCSV", "1"},     {"delimcomma", "1"},
        {"delimtab", "0"},    {"firstlinecolnames", "1"}, {"link", "1"},
        {"case", "1"},
    };
    for (const auto& [key, value] : changes)
        values[key] = value;
    for (const auto& [key, value] : values)
        settings.setSetting(wxString::FromUTF8(key), wxString::FromUTF8(value));

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<wizard>";
    for (const auto& [key, value] : settings)
        xml += "<" + key.utf8_string() + ">" + value.utf8_string() + "</" + key.utf8_string() + ">";
    xml += "</wizard>\n<node name=\"people\" type=\"0\"><dbName>" + table + "</dbName>";
    for (const StoredColumn& c : columns)
        xml += "<node name=\"" + c.name + "\" type=\"0\"><dbName>" + c.dbName
            + "</dbName><isPrimaryKey>" + (c.key ? "1" : "0") + "</isPrimaryKey></node>";
    xml += "</node>\n</root>\n";
    std::ofstream(path) << xml;
}
