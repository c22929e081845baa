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
// Creates a new, not yet existing file beside the target; its name is returned. An
// owner-only file is made so by open() itself, so that it is never readable by others.
bool createTemporary(const wxFileName& target, FileAccess access, wxFile& file, wxString& name)
{
    const int rights = access == FileAccess::ownerOnly ? wxS_IRUSR | wxS_IWUSR : wxS_DEFAULT;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        wxFileName candidate(target.GetPath(),
            wxString::Format(".%s.%lu-%d.tmp", target.GetFullName(),
                             wxGetProcessId(), attempt));
        name = candidate.GetFullPath();
        if (!wxFileName::Exists(name) && file.Create(name, false, rights))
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

// The umask may take bits away from an owner-only file, never add any: set the mode
// itself so that the owner can read back what was written.
void makeOwnerOnly(wxFile& file)
{
#ifndef _WIN32
    ::fchmod(file.fd(), S_IRUSR | S_IWUSR);
#else
    wxUnusedVar(file);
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
                         wxString& error, FileAccess access)
{
    // The toolkit's own messages about failed file calls would reach the user as a
    // second, less clear report; the caller gets error instead.
    wxLogNull quiet;

    wxFileName target(path);
    target.MakeAbsolute();
    const wxString targetPath = target.GetFullPath();

    wxFile file;
    wxString temporary;
    if (!createTemporary(target, access, file, temporary))
    {
        error = wxString::Format(_("Cannot create a file in the folder \"%s\"."),
                                 target.GetPath());
        return false;
    }

    if (access == FileAccess::ownerOnly)
        makeOwnerOnly(file);

    bool written;
    {
        wxFileOutputStream stream(file);
        written = write(stream) && stream.GetLastError() == wxSTREAM_NO_ERROR;
    }
    written = written && syncToDisk(file);
    written = file.Close() && written;
    if (written)
    {
        if (access == FileAccess::asBefore && wxFileName::FileExists(targetPath))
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
