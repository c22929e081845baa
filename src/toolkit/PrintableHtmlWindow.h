#pragma once

#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>

#include <memory>

class wxMenu;

// An HTML view that keeps the page text it was given, so that it can print it, show
// a print preview of it and save it as a file; its context menu offers Copy, Print
// preview and Print. The built-in manual is shown in one.
class PrintableHtmlWindow : public wxHtmlWindow
{
public:
    PrintableHtmlWindow(wxWindow* parent, wxWindowID id);
    ~PrintableHtmlWindow() override;

    // Shows html and keeps it for printing and saving.
    void setPage(const wxString& html);
    const wxString& getPageSource() const { return pageSource; }

    // The pop-up menu as it is offered now: "&Copy" is enabled only while some text
    // is selected.
    std::unique_ptr<wxMenu> createContextMenu();

    // Writes the page, without its links, as UTF-8 to path; a file that cannot be
    // created is left alone without a word. The wxID_SAVE command asks for path.
    void saveAsHtml(const wxString& path) const;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnSaveAsHtml(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);

    wxString pageSource; // the text last given to setPage

    wxDECLARE_EVENT_TABLE();
};

// The print set-up shared by the whole process, made on first use; every printed
// page goes through it, so its paper and printer choices carry over.
wxHtmlEasyPrinting* getHtmlPrinter();

// Prints (or previews) page through printer, whose header and footer are set anew
// first: the printer is shared, and the last page printed left its own there.
// Printer is wxHtmlEasyPrinting in the program; tests give a recorder.
template <class Printer>
bool printHtmlPage(Printer& printer, const wxString& title, const wxString& page, bool preview)
{
    printer.SetHeader(title, wxPAGE_ALL);
    printer.SetFooter(_("Printed from Quarnello"), wxPAGE_ALL);
    return preview ? printer.PreviewText(page, wxEmptyString)
                   : printer.PrintText(page, wxEmptyString);
}

// The page as it is saved to a file: every link and named anchor taken out, its
// enclosed text kept. An opening tag is "<a" (any case) followed by white space or
// ">", so that ABBR, AREA and the like are left alone; it goes together with the
// first "</a>" after it. Once an opening tag has no ">" or no "</a>" after it, the
// rest of the page stays as it is.
wxString removeLinks(const wxString& html);
