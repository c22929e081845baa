#pragma once

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <memory>

class wxFileConfig;

// The application configuration: one text file "quarnello.conf" in the per-user
// configuration directory, read with slash-separated keys whose missing entries fall
// back to the enclosing groups. The configuration directory is also the home of the
// automatic project copy.
class Config
{
public:
    // The process's one configuration, made (and its file read) on first use.
    static Config& instance();

    // A configuration over the standard file in the configuration directory.
    Config();
    // A configuration over another file; for tools and tests.
    explicit Config(const wxFileName& file);
    virtual ~Config();

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // The rights a configuration directory is made with: the automatic project copy
    // in it holds a password.
    static const int privateDirAccess = wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE;

    // The per-user configuration directory, "/" appended; created (owner only) when missing.
    static wxString getConfigDir();
    // The program's read-only data directory, "/" appended.
    static wxString getDataDir();
    // The file this configuration reads and writes.
    wxFileName getConfigFilePath() const;
    // The toolkit's file configuration object, made on first use.
    wxFileConfig* getFileConfig();

    // The file holds the key itself (no group fall-back).
    virtual bool hasEntry(const wxString& key);
    // Reads the key, falling back from a/b/k to a/k to k; value untouched when absent.
    virtual bool getValue(const wxString& key, wxString& value);
    // Writes the entry and flushes the file; the result is the write's.
    virtual bool setValue(const wxString& key, const wxString& value);

    // Typed readers: false (output untouched) when the key is absent or does not convert.
    bool getInt(const wxString& key, int& value);
    bool getDouble(const wxString& key, double& value);
    bool getBool(const wxString& key, bool& value);
    bool getStringList(const wxString& key, wxArrayString& value);

    bool setInt(const wxString& key, int value);
    bool setDouble(const wxString& key, double value);
    bool setBool(const wxString& key, bool value);
    bool setStringList(const wxString& key, const wxArrayString& value);

private:
    wxFileName file;
    std::unique_ptr<wxFileConfig> fileConfig;
};
