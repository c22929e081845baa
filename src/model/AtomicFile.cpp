#include "model/AtomicFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// Creates a new, not yet existing file beside the target; its name is returned.
bool createTemporary(const wxFileName& target, wxFile& file, wxString& name)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        wxFileName candidate(target.GetPath(),
            wxString::Format(".%s.%lu-%d.tmp", target.GetFullName(),
                             wxGetProcessId(), attempt));
        name = candidate.GetFullPath();
        if (!wxFileName::Exists(name) && file.Create(name, false, wxS_DEFAULT))
            return true;
    }
    return false;
}

// Makes the new version keep the access rights of the one it replaces.
void copyPermissions(const wxString& from, const wxString& to)
{
#ifndef _WIN32
    struct stat info;
    if (::stat(from.fn_str(), &info) == 0)
        ::chmod(to.fn_str(), info.st_mode & 07777);
#else
    wxUnusedVar(from);
    wxUnusedVar(to);
#endif
}

bool syncToDisk(wxFile& file)
{
#ifndef _WIN32
    return ::fsync(file.fd()) == 0;
#else
    return file.Flush();
#endif
}

bool replaceFile(const wxString& from, const wxString& to)
{
#ifdef _WIN32
    return ::MoveFileExW(from.wc_str(), to.wc_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.fn_str(), to.fn_str()) == 0;
#endif
}
}  // namespace

bool writeFileAtomically(const wxString& path,
                         const std::function<bool(wxOutputStream&)>& write,
                         wxString& error)
{
    // The toolkit's own messages about failed file calls would reach the user as a
    // second, less clear report; the caller gets error instead.
    wxLogNull quiet;

    wxFileName target(path);
    target.MakeAbsolute();
    const wxString targetPath = target.GetFullPath();

    wxFile file;
    wxString temporary;
    if (!createTemporary(target, file, temporary))
    {
        error = wxString::Format(_("Cannot create a file in the folder \"%s\"."),
                                 target.GetPath());
        return false;
    }

    bool written;
    {
        wxFileOutputStream stream(file);
        written = write(stream) && stream.GetLastError() == wxSTREAM_NO_ERROR;
    }
    written = written && syncToDisk(file);
    written = file.Close() && written;
    if (written)
    {
        if (wxFileName::FileExists(targetPath))
            copyPermissions(targetPath, temporary);
        if (replaceFile(temporary, targetPath))
            return true;
        error = wxString::Format(_("Cannot replace the file \"%s\"."), targetPath);
    }
    else
    {
        error = wxString::Format(_("Cannot write the file \"%s\"."), targetPath);
    }
    wxRemoveFile(temporary);
    return false;
}
