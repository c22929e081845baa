#include "app/Manual.h"

#include "toolkit/PrintableHtmlWindow.h"

#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/intl.h>
#include <wx/toplevel.h>

const EmbeddedFile& manualPage()
{
    return manualFiles[0];
}

std::vector<EmbeddedFile> manualPictures()
{
    return std::vector<EmbeddedFile>(manualFiles + 1, manualFiles + manualFilesCount);
}

wxString widenLatin1(const unsigned char* bytes, size_t size)
{
    wxString text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text += wxUniChar(static_cast<unsigned>(bytes[i]));
    return text;
}

wxString insertMemoryScheme(const wxString& page)
{
    const wxString marker = "src=\"";
    wxString result;
    result.reserve(page.length() + 256);
    size_t from = 0;
    for (size_t pos = page.find(marker); pos != wxString::npos; pos = page.find(marker, from))
    {
        const size_t end = pos + marker.length();
        result.append(page, from, end - from);
        result += "memory:";
        from = end;
    }
    result.append(page, from, wxString::npos);
    return result;
}

void registerManualPictures()
{
    // Both the handler and the pictures go in once: a second handler would be asked
    // in vain, and a picture added twice under one name is an error.
    static bool picturesPending = true;
    if (!picturesPending)
        return;
    picturesPending = false;
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    for (const EmbeddedFile& picture : manualPictures())
        wxMemoryFSHandler::AddFile(picture.name, picture.data, picture.size);
}

wxFrame* openManualWindow(wxWindow* parent)
{
    registerManualPictures();
    auto* frame = new wxFrame(parent, wxID_ANY, _("Manual"), wxDefaultPosition, wxSize(700, 570),
                              wxDEFAULT_FRAME_STYLE, "frame");
    auto* html = new PrintableHtmlWindow(frame, wxID_ANY);
    const EmbeddedFile& page = manualPage();
    html->setPage(insertMemoryScheme(widenLatin1(page.data, page.size)));
    // Only now, so that the frame keeps its own title rather than the page's.
    html->SetRelatedFrame(frame, "%s");
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(parent))
        frame->SetIcon(top->GetIcon());
    frame->CentreOnParent(wxBOTH);
    frame->Show();
    html->SetFocus();
    return frame;
}
