// The printable HTML view: links taken out of a saved page (and nothing but links),
// the context menu's Copy rule, the header and footer set before each print, and the
// saved file's bytes.
#include "TestHarness.h"

#include "toolkit/PrintableHtmlWindow.h"

#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// The saving rule as first written: search every time from the start of the page.
wxString removeLinksSearchingFromStart(wxString text)
{
    // Each round lowercases the whole text and searches from its start for "<a" followed by white
    // space or ">", which skips tags like "<abbr" and "<area". It then finds the ">" that ends
    // that tag and the first "</a>" after it. A link without either stops all removal, so any
    // later links stay too.
    for (;;)
    {
        const wxString lower = text.Lower();
        size_t open = wxString::npos;
        for (size_t pos = lower.find("<a"); pos != wxString::npos; pos = lower.find("<a", pos + 1))
        {
            // An "<a" at the very end of the text has no next character, so it is not taken as a
            // tag.
            if (pos + 2 < lower.length() && wxString(" \t\r\n\f>").Find(lower[pos + 2]) != wxNOT_FOUND)
            {
                open = pos;
                break;
            }
        }
        if (open == wxString::npos)
            return text;
        const size_t openEnd = text.find('>', open);
        if (openEnd == wxString::npos)
            return text;
        const size_t close = lower.find("</a>", openEnd);
        if (close == wxString::npos)
            return text;
        // The closer is erased first: it lies after the opener, so removing it leaves open and
        // openEnd valid. For "<a href=1>a</a>", open is 0, openEnd is 9 and close is 11; the two
        // erasures leave "a".
        text.erase(close, 4);
        text.erase(open, openEnd - open + 1);
    }
}

// Windows built as children of this frame are destroyed along with it at the end of each test.
struct Frame
{
    Frame() : frame(new wxFrame(nullptr, wxID_ANY, "html", wxDefaultPosition, wxSize(400, 300))) {}
    ~Frame() { frame->Destroy(); }
    wxFrame* frame;
};

std::string readBytes(const wxString& path)
{
    // The file is read in binary mode so bytes are compared exactly; a file that cannot be opened
    // reads as an empty string.
    wxFFile file(path, "rb");
    std::string bytes;
    if (file.IsOpened())
    {
        bytes.resize(file.Length());
        file.Read(bytes.data(), bytes.size());
    }
    return bytes;
}

// The command reaches the window's own handler as if it had been picked from a menu.
void sendCommand(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}
} // namespace

TEST(PrintableHtmlWindow, RemoveLinksTakesOutLinkTagsOnly)
{
    struct Case
    {
        const char* what;
        const char* page;
        const char* saved;
    };
    // Nested case traced: the first opener is the anchor, and the first "</a>" after it is the
    // inner one, so the first round leaves "<a href=\"#y\">t</a>" and the second leaves "t".
    const Case cases[] = {
        {"link to an anchor and the anchor itself",
         "<p><a href=\"#run\">Run</a> ... <a name=\"run\">Running</a></p>",
         "<p>Run ... Running</p>"},
        {"any case, and a bare <a>", "<A HREF=\"x\">one</A> <a>two</A>", "one two"},
        {"white space of every kind after <a", "<a\nhref=x>n</a><a\thref=y>t</a><a\r\nname=z>r</a>",
         "ntr"},
        {"ABBR, AREA and ACRONYM are not links",
         "<abbr title=\"x\">CSV</abbr> <area shape=rect> <ACRONYM>XML</ACRONYM> <a href=q>go</a>",
         "<abbr title=\"x\">CSV</abbr> <area shape=rect> <ACRONYM>XML</ACRONYM> go"},
        {"a link nested in an anchor", "<a name=\"x\"><a href=\"#y\">t</a></a>", "t"},
        {"the last link lacks its </a>: it and the rest stay",
         "<a href=1>a</a> <a href=2>b <b>c</b>", "a <a href=2>b <b>c</b>"},
        {"an opening tag without >", "<a href=1>a</a> <a href=2", "a <a href=2"},
        {"<a at the very end", "x</a><a", "x</a><a"},
        {"nothing to do", "<p>plain</p>", "<p>plain</p>"},
        {"text outside ASCII is kept", "<a href=\"#\">Übersicht – größer</a>", "Übersicht – größer"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wxString::FromUTF8(c.saved), removeLinks(wxString::FromUTF8(c.page)));
    }
}

TEST(PrintableHtmlWindow, RemoveLinksAgreesWithSearchingFromTheStartEveryTime)
{
    // Pieces that meet in every way: tags that complete each other once something
    // between them is taken out, stray closers, names that only begin with "a".
    const std::vector<std::string> pieces = {"<a", "<a ", "<A\n", " ", ">", "</a>", "</A>", "a",
                                             "<", "x", "<abbr>", "href=1>", "<a>", "</"};
    // The fixed seed gives the same 3000 pages on every run, so a failure repeats.
    std::mt19937 random(13);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    // Anywhere from 0 to 14 pieces are drawn, so the empty page is among those tried.
    std::uniform_int_distribution<int> count(0, 14);
    for (int round = 0; round < 3000; ++round)
    {
        std::string page;
        for (int n = count(random); n > 0; --n)
            page += pieces[pick(random)];
        SCOPED_TRACE(page);
        // The first page on which the two disagree stops the test, and the trace shows that page.
        ASSERT_EQ(removeLinksSearchingFromStart(page), removeLinks(page));
    }
}

TEST(PrintableHtmlWindow, CopyIsOfferedOnlyWhileTextIsSelected)
{
    Frame f;
    auto* html = new PrintableHtmlWindow(f.frame, wxID_ANY);
    EXPECT_EQ("htmlWindow", html->GetName());
    EXPECT_TRUE(html->HasFlag(wxHW_SCROLLBAR_AUTO));
    html->setPage("<html><body><p>Some text to select.</p></body></html>");

    std::unique_ptr<wxMenu> menu = html->createContextMenu();
    ASSERT_EQ(3u, menu->GetMenuItemCount());
    const int ids[] = {wxID_COPY, wxID_PREVIEW, wxID_PRINT};
    const char* labels[] = {"&Copy", "Print pre&view...", "&Print..."};
    for (size_t i = 0; i < 3; ++i)
    {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(ids[i], item->GetId());
        EXPECT_EQ(labels[i], item->GetItemLabel());
        EXPECT_EQ(wxITEM_NORMAL, item->GetKind());
    }
    // Copy is disabled while nothing is selected. Its state is fixed when the menu is built, so a
    // fresh menu is made after SelectAll.
    EXPECT_FALSE(menu->IsEnabled(wxID_COPY)) << "nothing is selected";
    EXPECT_TRUE(menu->IsEnabled(wxID_PREVIEW));
    EXPECT_TRUE(menu->IsEnabled(wxID_PRINT));

    html->SelectAll();
    EXPECT_TRUE(html->createContextMenu()->IsEnabled(wxID_COPY));
}

namespace
{
// Stands in for the shared printer and records what reached it, in order.
struct RecordingPrinter
{
    // Each call is kept as one string; a wxPAGE_ALL page set is written as "all" and any other set
    // as "some".
    std::vector<std::string> calls;
    void SetHeader(const wxString& text, int pages)
    {
        calls.push_back("header " + text.utf8_string() + (pages == wxPAGE_ALL ? " all" : " some"));
    }
    void SetFooter(const wxString& text, int pages)
    {
        calls.push_back("footer " + text.utf8_string() + (pages == wxPAGE_ALL ? " all" : " some"));
    }
    bool PreviewText(const wxString& page, const wxString& base)
    {
        calls.push_back("preview " + page.utf8_string() + " [" + base.utf8_string() + "]");
        return true;
    }
    bool PrintText(const wxString& page, const wxString& base)
    {
        calls.push_back("print " + page.utf8_string() + " [" + base.utf8_string() + "]");
        return true;
    }
};
} // namespace

TEST(PrintableHtmlWindow, HeaderAndFooterAreSetBeforeEveryPrint)
{
    Frame f;
    auto* html = new PrintableHtmlWindow(f.frame, wxID_ANY);
    const wxString titled = "<html><head><title>Quarnello user manual</title></head><body>x</body></html>";
    html->setPage(titled);
    EXPECT_EQ(titled, html->getPageSource());
    EXPECT_EQ("Quarnello user manual", html->GetOpenedPageTitle());

    RecordingPrinter printer;
    // The final argument chooses between preview (true) and print (false). The base path passed is
    // empty, which shows as "[]".
    printHtmlPage(printer, html->GetOpenedPageTitle(), html->getPageSource(), true);
    const std::vector<std::string> preview = {
        "header Quarnello user manual all", "footer Printed from Quarnello all",
        "preview " + titled.utf8_string() + " []"};
    EXPECT_EQ(preview, printer.calls);

    // A page without a title: the next print gets an empty header, not the last one.
    const wxString untitled = "<p>y</p>";
    html->setPage(untitled);
    EXPECT_TRUE(html->GetOpenedPageTitle().empty());
    printer.calls.clear();
    printHtmlPage(printer, html->GetOpenedPageTitle(), html->getPageSource(), false);
    // The two spaces in "header  all" are where the empty title sits, so the previous page's title
    // has not carried over.
    const std::vector<std::string> print = {"header  all", "footer Printed from Quarnello all",
                                            "print <p>y</p> []"};
    EXPECT_EQ(print, printer.calls);
}

TEST(PrintableHtmlWindow, OnePrinterForTheWholeProcess)
{
    // Every call hands back the same printer, named "Printing" and with no parent window.
    wxHtmlEasyPrinting* printer = getHtmlPrinter();
    ASSERT_NE(nullptr, printer);
    EXPECT_EQ(printer, getHtmlPrinter());
    EXPECT_EQ("Printing", printer->GetName());
    EXPECT_EQ(nullptr, printer->GetParentWindow());
}

TEST(PrintableHtmlWindow, SaveWritesThePageWithoutLinksAsUtf8)
{
    Frame f;
    auto* html = new PrintableHtmlWindow(f.frame, wxID_ANY);
    // Declared ISO-8859-1, as the manual is: the file is UTF-8 all the same.
    const wxString page = wxString::FromUTF8(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
        "<title>Handbuch</title></head><body><a href=\"#z\">Größe</a> <abbr>ä</abbr></body></html>");
    html->setPage(page);

    const wxString dir = wxString::FromUTF8(testing_support::makeTempDir("save"));
    const wxString path = dir + "/manual.html";
    // The file is first filled with text longer than the page, so a save that appended or did not
    // truncate would fail the exact byte comparison.
    wxFFile(path, "wb").Write("old content, longer than the page will be, by far: " + wxString('x', 400));
    html->saveAsHtml(path);
    EXPECT_EQ(removeLinks(page).utf8_string(), readBytes(path)) << "overwritten, not appended";
    // The non-ASCII text must be written as UTF-8 despite the page's ISO-8859-1 declaration, and
    // the abbr element must be kept.
    EXPECT_NE(std::string::npos, readBytes(path).find("<body>Gr\xC3\xB6\xC3\x9F" "e <abbr>\xC3\xA4</abbr>"));

    // A folder that does not exist: no file, and no message either.
    html->saveAsHtml(dir + "/missing/page.html");
    // An unexpected box here would fail the test through the harness, so the save must fail
    // silently.
    EXPECT_FALSE(wxFileExists(dir + "/missing/page.html"));
}

namespace
{
// Records how the save command asked for its file, and cancels.
struct ShownFileDialog
{
    wxString message, wildcard, fileName, directory;
    long style = 0;
};

class CaptureFileDialog : public wxExpectModalBase<wxFileDialog, CaptureFileDialog>
{
public:
    explicit CaptureFileDialog(ShownFileDialog& into) : into_(&into) {}

protected:
    // The dialog's settings are copied out, then wxID_CANCEL is returned so nothing gets saved.
    int OnInvoked(wxFileDialog* dlg) const override
    {
        into_->message = dlg->GetMessage();
        into_->wildcard = dlg->GetWildcard();
        into_->fileName = dlg->GetFilename();
        into_->directory = dlg->GetDirectory();
        into_->style = dlg->GetWindowStyle();
        return wxID_CANCEL;
    }

private:
    ShownFileDialog* into_;
};
} // namespace

TEST(PrintableHtmlWindow, SaveCommandAsksForAnHtmlFileNamedAfterThePage)
{
    Frame f;
    auto* html = new PrintableHtmlWindow(f.frame, wxID_ANY);
    html->setPage("<html><head><title>Quarnello user manual</title></head><body>p</body></html>");

    ShownFileDialog shown;
    // The wxID_SAVE command opens the file dialog, which the expectation captures.
    wxTEST_DIALOG(sendCommand(html, wxID_SAVE), CaptureFileDialog(shown));
    EXPECT_EQ("Save as HTML...", shown.message);
    EXPECT_EQ("HTML files (*.html)|*.html|All files (*.*)|*.*", shown.wildcard);
    // The suggested file name is the page title, with no extension added.
    EXPECT_EQ("Quarnello user manual", shown.fileName);
    EXPECT_TRUE(shown.style & wxFD_SAVE);
    EXPECT_TRUE(shown.style & wxFD_OVERWRITE_PROMPT);
}
