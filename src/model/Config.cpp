#include "model/Config.h"

#include "model/NumberText.h"

#include <wx/fileconf.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>

#include <cstdint>

namespace
{
const char* const configFileName = "quarnello.conf";

wxString withSlash(const wxString& dir)
{
    return dir.EndsWith("/") ? dir : dir + "/";
}
}  // namespace

Config& Config::instance()
{
    static Config config;
    return config;
}

Config::Config()
    : file(getConfigDir(), configFileName)
{
    getFileConfig()->SetExpandEnvVars(false);
}

Config::Config(const wxFileName& file)
    : file(file)
{
    getFileConfig()->SetExpandEnvVars(false);
}

Config::~Config() = default;

wxString Config::getConfigDir()
{
    wxString dir = withSlash(wxStandardPaths::Get().GetUserLocalDataDir());
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, privateDirAccess, wxPATH_MKDIR_FULL);
    return dir;
}

wxString Config::getDataDir()
{
    return withSlash(wxStandardPaths::Get().GetDataDir());
}

wxFileName Config::getConfigFilePath() const
{
    return file;
}

wxFileConfig* Config::getFileConfig()
{
    if (!fileConfig)
    {
        // A directory that cannot be made is no error here: the configuration then
        // starts empty and every key reads as absent.
        wxFileName path = getConfigFilePath();
        if (!path.DirExists())
            path.Mkdir(privateDirAccess, wxPATH_MKDIR_FULL);
        fileConfig = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString,
            path.GetFullPath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    }
    return fileConfig.get();
}

bool Config::hasEntry(const wxString& key)
{
    return getFileConfig()->HasEntry(key);
}

bool Config::getValue(const wxString& key, wxString& value)
{
    wxString found;
    if (getFileConfig()->Read(key, &found))
    {
        value = found;
        return true;
    }
    // A key missing in a group is taken from the enclosing group: a/b/k, a/k, k.
    int slash = key.Find('/', true);
    if (slash == wxNOT_FOUND)
        return false;
    wxString group = key.Left(slash);
    wxString name = key.Mid(slash + 1);
    int groupSlash = group.Find('/', true);
    if (groupSlash == wxNOT_FOUND)
        return getValue(name, value);
    return getValue(group.Left(groupSlash) + "/" + name, value);
}

bool Config::setValue(const wxString& key, const wxString& value)
{
    wxFileConfig* config = getFileConfig();
    bool written = config->Write(key, value);
    config->Flush();
    return written;
}

bool Config::getInt(const wxString& key, int& value)
{
    // Read as the project's settings are: whole text, base 10, 32 bits.
    wxString text;
    int32_t number;
    if (!getValue(key, text) || !parseInt32(text, number))
        return false;
    value = number;
    return true;
}

bool Config::getDouble(const wxString& key, double& value)
{
    // The program's one decimal reader: "." as the point under any user locale, and
    // no hexadecimal numbers, infinities or NaN. Leading blanks are allowed, as for
    // whole numbers.
    wxString text;
    double number;
    if (!getValue(key, text) || !parseDecimal(text.Trim(false), number))
        return false;
    value = number;
    return true;
}

bool Config::getBool(const wxString& key, bool& value)
{
    wxString text;
    if (!getValue(key, text))
        return false;
    value = (text == "1");
    return true;
}

bool Config::getStringList(const wxString& key, wxArrayString& value)
{
    wxString text;
    if (!getValue(key, text))
        return false;
    value.clear();
    wxStringTokenizer pieces(text, ",", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens())
        value.push_back(pieces.GetNextToken());
    return true;
}

bool Config::setInt(const wxString& key, int value)
{
    return setValue(key, wxString::Format("%d", value));
}

bool Config::setDouble(const wxString& key, double value)
{
    // "%g" in the C locale, so that getDouble reads it back under any user locale.
    return setValue(key, wxString::FromCDouble(value));
}

bool Config::setBool(const wxString& key, bool value)
{
    return setValue(key, value ? "1" : "0");
}

bool Config::setStringList(const wxString& key, const wxArrayString& value)
{
    return setValue(key, wxJoin(value, ',', '\0'));
}
