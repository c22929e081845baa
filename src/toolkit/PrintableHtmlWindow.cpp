/*
 * Keeps the HTML last set on the window so that the context menu's commands can print, preview or
 * save it. Printing goes through one shared printer made on first use. Saving writes the page as
 * UTF-8 after removeLinks has taken out the link tags with a case-insensitive scan.
 */
#include "toolkit/PrintableHtmlWindow.h"

#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <cwctype>

namespace
{
// Owns the shared printer for the life of the process.
struct HtmlPrinterHolder
{
    // The printer exists only if getHtmlPrinter was called; the holder deletes it when static
    // objects are destroyed.
    ~HtmlPrinterHolder() { delete printer; }
    wxHtmlEasyPrinting* printer = nullptr;
};

HtmlPrinterHolder printerHolder;

// Case-insensitive search for an ASCII needle written in lower case.
size_t findNoCase(const wxString& text, const wchar_t* needle, size_t from)
{
    const size_t needleLength = wcslen(needle);
    const size_t length = text.length();
    // Tries each start from from for as long as the needle still fits. A from past the text's end
    // gives npos at once.
    for (size_t pos = from; pos + needleLength <= length; ++pos)
    {
        size_t i = 0;
        // Only the text's character is lowered, so a needle with an upper-case letter never
        // matches.
        while (i < needleLength
               && static_cast<wchar_t>(std::towlower(text[pos + i].GetValue())) == needle[i])
            ++i;
        if (i == needleLength)
            return pos;
    }
    return wxString::npos;
}

bool isHtmlSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The first opening link tag at or after from: "<a" followed by white space or ">".
size_t findOpeningLink(const wxString& text, size_t from)
{
    for (size_t pos = findNoCase(text, L"<a", from); pos != wxString::npos;
         pos = findNoCase(text, L"<a", pos + 1))
    {
        // A character must follow "<a": "<a" at the very end, "<abbr" and "<area" are passed over,
        // and the search goes on one position later.
        if (pos + 2 < text.length() && (isHtmlSpace(text[pos + 2]) || text[pos + 2] == '>'))
            return pos;
    }
    return wxString::npos;
}
} // namespace

wxHtmlEasyPrinting* getHtmlPrinter()
{
    // Made on the first call, with no parent window; later calls return the same printer.
    if (!printerHolder.printer)
        printerHolder.printer = new wxHtmlEasyPrinting(_("Printing"), nullptr);
    return printerHolder.printer;
}

wxString removeLinks(const wxString& html)
{
    wxString text = html;
    size_t from = 0;
    for (;;)
    {
        const size_t open = findOpeningLink(text, from);
        if (open == wxString::npos)
            break;
        // The opening tag runs to the first '>' after it.
        const size_t openEnd = text.find('>', open);
        if (openEnd == wxString::npos)
            break;
        // Also found in any case, so "</A>" closes a link too.
        const size_t close = findNoCase(text, L"</a>", openEnd);
        if (close == wxString::npos)
            break;
        // The closing tag is erased first because it lies after the opening one, whose erasure
        // would shift its position. For example, with "x<a href=y>z</a>w": open 1, openEnd 10 and
        // close 12 give "xzw".
        text.erase(close, 4);
        text.erase(open, openEnd - open + 1);
        // Nothing before open can hold a link tag; the text that now meets there may
        // complete one that starts at most two characters earlier ("<a" + blank).
        from = open >= 2 ? open - 2 : 0;
    }
    return text;
}

wxBEGIN_EVENT_TABLE(PrintableHtmlWindow, wxHtmlWindow)
    EVT_CONTEXT_MENU(PrintableHtmlWindow::OnContextMenu)
    EVT_MENU(wxID_COPY, PrintableHtmlWindow::OnCopy)
    EVT_MENU(wxID_SAVE, PrintableHtmlWindow::OnSaveAsHtml)
    EVT_MENU(wxID_PRINT, PrintableHtmlWindow::OnPrint)
    EVT_MENU(wxID_PREVIEW, PrintableHtmlWindow::OnPrintPreview)
wxEND_EVENT_TABLE()

PrintableHtmlWindow::PrintableHtmlWindow(wxWindow* parent, wxWindowID id)
    : wxHtmlWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                   "htmlWindow")
{
}

PrintableHtmlWindow::~PrintableHtmlWindow() = default;

void PrintableHtmlWindow::setPage(const wxString& html)
{
    pageSource = html;
    // pageSource, not what the window renders, is what printing, preview and saving use.
    SetPage(html);
}

std::unique_ptr<wxMenu> PrintableHtmlWindow::createContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(wxID_COPY, _("&Copy"), wxEmptyString, wxITEM_NORMAL);
    menu->Append(wxID_PREVIEW, _("Print pre&view..."), wxEmptyString, wxITEM_NORMAL);
    menu->Append(wxID_PRINT, _("&Print..."), wxEmptyString, wxITEM_NORMAL);
    menu->Enable(wxID_COPY, !SelectionToText().empty());
    return menu;
}

void PrintableHtmlWindow::OnContextMenu(wxContextMenuEvent&)
{
    std::unique_ptr<wxMenu> menu = createContextMenu();
    // The menu opens where the pointer is now, whether the event came from the mouse or from the
    // keyboard.
    PopupMenu(menu.get(), ScreenToClient(wxGetMousePosition()));
}

void PrintableHtmlWindow::OnCopy(wxCommandEvent&)
{
    // Secondary is the ordinary clipboard, not the X11 primary selection.
    CopySelection(Secondary);
}

void PrintableHtmlWindow::OnPrint(wxCommandEvent&)
{
    // The kept source is printed, with the opened page's title as header.
    printHtmlPage(*getHtmlPrinter(), GetOpenedPageTitle(), pageSource, false);
}

void PrintableHtmlWindow::OnPrintPreview(wxCommandEvent&)
{
    printHtmlPage(*getHtmlPrinter(), GetOpenedPageTitle(), pageSource, true);
}

void PrintableHtmlWindow::OnSaveAsHtml(wxCommandEvent&)
{
    const wxString path = wxFileSelector(
        _("Save as HTML..."), wxEmptyString, GetOpenedPageTitle(), "*.html",
        _("HTML files (*.html)|*.html|All files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
        this);
    // An empty path means the dialog was cancelled, and nothing is saved.
    if (!path.empty())
        saveAsHtml(path);
}

void PrintableHtmlWindow::saveAsHtml(const wxString& path) const
{
    wxFile file;
    wxLogNull quiet; // a file that cannot be made ends the save without a word
    // With overwrite true, an existing file is replaced.
    if (!file.Create(path, true, wxS_DEFAULT))
        return;
    // Links are taken out of the saved copy only; pageSource keeps them.
    const std::string bytes = removeLinks(pageSource).utf8_string();
    file.Write(bytes.data(), bytes.size());
    file.Close();
}
