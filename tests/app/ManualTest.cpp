// The built-in manual: the page and pictures as built into the program, the path of
// the pictures through the in-memory file system, the manual windows, and the tool
// that takes the pictures from the program's own windows.
#include "ErrorCount.h"
#include "TestHarness.h"

#include "PrivateXServer.h"
#include "app/MainFrame.h"
#include "app/Manual.h"
#include "toolkit/PrintableHtmlWindow.h"

#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/regex.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct PictureSize
{
    const char* name;
    unsigned width, height;
};

// The manual's pictures, in their order of registration, at the size the page shows them.
const PictureSize expectedPictures[] = {
    {"compare_off_small.png", 344, 195},
    {"csv_settings_small.png", 400, 313},
    {"data_comparer_small.png", 500, 370},
    {"data_import_small.png", 350, 322},
    {"data_sample_small.png", 400, 313},
    {"db_settings_small.png", 400, 313},
    {"default_field_settings_small.png", 400, 313},
    {"flat_file_settings_small.png", 400, 313},
    {"input_file_settings_small.png", 400, 313},
    {"master_link_small.png", 340, 267},
    {"virtual_column_small.png", 350, 306},
    {"quarnello_main_screen_small.png", 600, 459},
};

// Assembles four bytes, most significant first, into one value, as PNG stores its header numbers;
// bytes 00 00 01 90 give 400.
unsigned bigEndian32(const unsigned char* p)
{
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

// The embedded page is Latin-1 bytes, so each byte is widened to the code point of the same value
// before the page is searched as a wxString.
wxString widenedPage()
{
    const EmbeddedFile& page = manualPage();
    return widenLatin1(page.data, page.size);
}

// Every match of the first group of pattern in text.
std::vector<wxString> allMatches(const wxString& text, const wxString& pattern)
{
    wxRegEx regex(pattern, wxRE_ADVANCED);
    std::vector<wxString> found;
    wxString rest = text;
    size_t start = 0, length = 0;
    // GetMatch with group 1 gives the group's offset within rest, so rest is cut just past the
    // group and the next search starts there; the loop ends at the first text with no match.
    while (regex.Matches(rest) && regex.GetMatch(&start, &length, 1))
    {
        found.push_back(rest.substr(start, length));
        rest = rest.substr(start + length);
    }
    return found;
}

// Adds the PNG handler only when none is registered, so tests that each call this never install it
// twice.
void ensurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}
} // namespace

TEST(Manual, MemorySchemeGoesAfterEveryExactSrcQuote)
{
    struct Case
    {
        const char* page;
        const char* shown;
    };
    // Only the exact lowercase src=" followed by a double quote gains the prefix; SRC, single
    // quotes and spaces around = are left as they are, and a src=" at the very end still gains it.
    const Case cases[] = {
        {"<img src=\"a.png\">", "<img src=\"memory:a.png\">"},
        {"<img src=\"a.png\"><p>x</p><img width=3 src=\"b.png\">",
         "<img src=\"memory:a.png\"><p>x</p><img width=3 src=\"memory:b.png\">"},
        {"src=\"", "src=\"memory:"},
        {"<img SRC=\"a.png\"> <img src='b.png'> <img src = \"c.png\">",
         "<img SRC=\"a.png\"> <img src='b.png'> <img src = \"c.png\">"},
        {"", ""},
        {"no pictures at all", "no pictures at all"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(c.shown, insertMemoryScheme(c.page));
    }
}

TEST(Manual, PageIsLatin1AndWidenedByteForByte)
{
    // Every byte value 0 to 255 must widen to the code point of the same number, so the page's
    // non-ASCII letters survive unchanged.
    unsigned char bytes[256];
    for (unsigned i = 0; i < 256; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    const wxString wide = widenLatin1(bytes, sizeof bytes);
    ASSERT_EQ(256u, wide.length());
    for (unsigned i = 0; i < 256; ++i)
        EXPECT_EQ(i, unsigned(wide[i].GetValue())) << "byte " << i;

    const EmbeddedFile& page = manualPage();
    EXPECT_STREQ("manual.html", page.name);
    const std::string raw(reinterpret_cast<const char*>(page.data), page.size);
    EXPECT_NE(std::string::npos, raw.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
    EXPECT_NE(std::string::npos, raw.find("content=\"text/html; charset=ISO-8859-1\""));
    EXPECT_NE(std::string::npos, raw.find("<title>Quarnello user manual</title>"));
    // Written in ISO-8859-1, not UTF-8: "Größe" is one byte per letter.
    EXPECT_NE(std::string::npos, raw.find("Gr\xF6\xDF" "e"));
    // In UTF-8 both ö and ß begin with the byte C3, which Latin-1 text of this page never
    // contains.
    EXPECT_EQ(std::string::npos, raw.find("\xC3")) << "UTF-8 would show as mojibake";
    EXPECT_NE(wxNOT_FOUND, widenedPage().Find(wxString::FromUTF8("Größe")));
}

TEST(Manual, PageShowsExactlyTheTwelvePicturesAndItsLinksHaveTargets)
{
    const wxString page = widenedPage();
    // The pattern needs whitespace before src inside an img tag, so only picture sources are
    // collected; a multiset keeps a picture shown twice from passing as shown once.
    const std::vector<wxString> sources = allMatches(page, "<img[^>]*\\ssrc=\"([^\"]*)\"");
    std::multiset<wxString> shown(sources.begin(), sources.end());
    std::multiset<wxString> expected;
    for (const auto& picture : expectedPictures)
        expected.insert(picture.name);
    EXPECT_EQ(expected, shown);
    // This pattern has no img part, so it counts every src=" on the page; twelve means no src
    // exists outside the twelve pictures.
    EXPECT_EQ(12u, allMatches(page, "(src=\")").size()) << "every src is a picture's";

    // Each picture is shown at its own size.
    for (const auto& picture : expectedPictures)
    {
        // For the first picture this looks for src="compare_off_small.png" width="344"
        // height="195", so the attributes must follow src in exactly this order.
        const wxString tag = wxString::Format("src=\"%s\" width=\"%u\" height=\"%u\"",
                                              picture.name, picture.width, picture.height);
        EXPECT_NE(wxNOT_FOUND, page.Find(tag)) << tag;
    }

    // The table of contents and the other links lead to anchors of the page.
    const std::vector<wxString> targets = allMatches(page, "<a href=\"#([^\"]+)\"");
    const std::vector<wxString> names = allMatches(page, "<a name=\"([^\"]+)\"");
    const std::set<wxString> anchors(names.begin(), names.end());
    // A set drops repeated names, so the sizes match only when each anchor name is unique.
    EXPECT_EQ(names.size(), anchors.size()) << "anchor names are unique";
    EXPECT_GT(targets.size(), 20u);
    // count on a set is 0 or 1, so each link target must name an existing anchor.
    for (const wxString& target : targets)
        EXPECT_EQ(1u, anchors.count(target)) << target;
}

TEST(Manual, EveryPictureIsAnEightBitPngOfItsSize)
{
    const std::vector<EmbeddedFile> pictures = manualPictures();
    ASSERT_EQ(12u, pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        // Entries are paired by index, which holds only while pictures are registered in the order
        // of expectedPictures.
        const PictureSize& expected = expectedPictures[i];
        const EmbeddedFile& picture = pictures[i];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(expected.name, picture.name) << "registered in the page's table order";
        // 33 bytes is the 8-byte signature, the first chunk's 4-byte length and 4-byte type, the
        // 13 bytes of IHDR data and its 4-byte CRC; the reads below lie within it.
        ASSERT_GT(picture.size, 33u);
        EXPECT_EQ(0, memcmp(picture.data, "\x89PNG\r\n\x1A\n", 8));
        EXPECT_EQ(0, memcmp(picture.data + 12, "IHDR", 4));
        // IHDR data starts at byte 16: width there, height at 20, bit depth at 24, colour type at
        // 25.
        EXPECT_EQ(expected.width, bigEndian32(picture.data + 16));
        EXPECT_EQ(expected.height, bigEndian32(picture.data + 20));
        EXPECT_EQ(8, picture.data[24]) << "bits per channel";
        const int colourType = picture.data[25];
        EXPECT_TRUE(colourType == 2 || colourType == 6) << "RGB, with or without alpha";
    }
}

TEST(Manual, PicturesOpenThroughTheFileSystemAndAreRegisteredOnce)
{
    ensurePngHandler();
    {
        // A second registration would add every picture again, which the file system
        // refuses with an error per picture.
        testing_support::ErrorCount log;
        registerManualPictures();
        // A second call must add nothing, since ErrorCount would see an error for each picture
        // added again.
        registerManualPictures();
        EXPECT_EQ(0, log.errors);
    }

    const wxString shown = insertMemoryScheme(widenedPage());
    // After insertMemoryScheme every src must carry the memory: prefix, and all twelve are opened
    // through wxFileSystem.
    const std::vector<wxString> sources = allMatches(shown, "src=\"([^\"]*)\"");
    ASSERT_EQ(12u, sources.size());
    wxFileSystem files;
    for (const wxString& source : sources)
    {
        SCOPED_TRACE(source.utf8_string());
        EXPECT_TRUE(source.StartsWith("memory:"));
        // OpenFile hands over ownership of the wxFSFile, so unique_ptr frees it at the end of each
        // turn.
        std::unique_ptr<wxFSFile> file(files.OpenFile(source));
        ASSERT_NE(nullptr, file);
        wxImage image(*file->GetStream(), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk());
        // sized stays false when the source names no expected picture, so an unknown picture fails
        // as well as a wrongly sized one.
        bool sized = false;
        for (const auto& picture : expectedPictures)
            if (source == wxString("memory:") + picture.name)
                sized = image.GetWidth() == int(picture.width) && image.GetHeight() == int(picture.height);
        EXPECT_TRUE(sized);
    }
}

namespace
{
// Collects the parent's direct children that are frames; the manual windows are created as
// children of the main frame.
std::vector<wxFrame*> manualWindowsOf(wxWindow* parent)
{
    std::vector<wxFrame*> found;
    for (wxWindow* child : parent->GetChildren())
        if (child->IsKindOf(wxCLASSINFO(wxFrame)))
            found.push_back(static_cast<wxFrame*>(child));
    return found;
}
} // namespace

TEST(Manual, EachCommandOpensAnIndependentManualWindow)
{
    ensurePngHandler();
    auto* frame = new MainFrame();
    wxCommandEvent command(wxEVT_MENU, 1021);
    {
        // Neither a picture registered twice nor one missing from the page.
        testing_support::ErrorCount log;
        // Each call must open a new window rather than raise the first, so two calls leave two
        // frames.
        frame->OnManual(command);
        frame->OnManual(command);
        EXPECT_EQ(0, log.errors);
    }

    const std::vector<wxFrame*> windows = manualWindowsOf(frame);
    ASSERT_EQ(2u, windows.size());
    EXPECT_NE(windows[0], windows[1]);
    std::vector<PrintableHtmlWindow*> views;
    for (wxFrame* window : windows)
    {
        EXPECT_EQ("Manual", window->GetTitle()) << "not the page's title";
        EXPECT_EQ("frame", window->GetName());
        EXPECT_EQ(wxSize(700, 570), window->GetSize());
        EXPECT_TRUE(window->IsShown());
        EXPECT_TRUE(window->GetIcon().IsOk());
        EXPECT_EQ(frame->GetIcon().GetWidth(), window->GetIcon().GetWidth());
        ASSERT_EQ(1u, window->GetChildren().size());
        auto* view = dynamic_cast<PrintableHtmlWindow*>(window->GetChildren().front());
        ASSERT_NE(nullptr, view);
        // The view must report its own window as its related frame, so the window keeps the title
        // "Manual" rather than the page's title.
        EXPECT_EQ(window, view->GetRelatedFrame());
        EXPECT_EQ("Quarnello user manual", view->GetOpenedPageTitle());
        EXPECT_EQ(insertMemoryScheme(widenedPage()), view->getPageSource());
        views.push_back(view);
    }
    // Each window has its own copy of the page: changing one leaves the other.
    views[0]->setPage("<p>other</p>");
    // Setting other text in the first view leaves the second with the full page, so the windows
    // share no page text.
    EXPECT_EQ(insertMemoryScheme(widenedPage()), views[1]->getPageSource());
    EXPECT_EQ("Manual", windows[0]->GetTitle());

    // Windows belong to the main frame and go with it.
    windows[0]->Destroy();
    // The second manual window is a child of the frame, so destroying the frame removes it too.
    frame->Destroy();
}

namespace
{
// The picture taker built beside the tests folder.
std::string pictureToolPath()
{
    // /proc/self/exe is the running test binary; two parent steps lead from it to the folder where
    // the tool is expected.
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path()
            / "manual_pictures")
        .string();
}

// Runs the picture taker on display for one picture into folder; its exit status, or
// -1 when it did not end within two minutes (then it is killed).
int takePicture(const std::string& display, const std::string& folder, const std::string& name)
{
    const std::string tool = pictureToolPath();
    // Path and home folder are prepared before fork, so the child only sets its environment and
    // execs.
    const std::string home = testing_support::makeTempDir("home");
    const pid_t pid = fork();
    if (pid == 0)
    {
        setenv("DISPLAY", display.c_str(), 1);
        // A fresh home folder keeps the tool from reading or writing settings in the user's real
        // home.
        setenv("HOME", home.c_str(), 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GDK_BACKEND", "x11", 1);
        execl(tool.c_str(), tool.c_str(), folder.c_str(), name.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the parent's copied exit handlers, and the
        // nonzero status fails the test.
        _exit(127);
    }
    int status = 0;
    // 1200 checks 100 ms apart make the two-minute limit.
    for (int tenths = 0; tenths < 1200; ++tenths)
    {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    // The blocking wait reaps the killed child so it stays no zombie.
    waitpid(pid, &status, 0);
    return -1;
}
} // namespace

TEST(ManualPictures, TheToolTakesExactlyThePicturesTheManualShows)
{
    // The list needs no display.
    FILE* list = popen((pictureToolPath() + " --list").c_str(), "r");
    ASSERT_NE(nullptr, list);
    std::set<std::string> listed;
    char line[256];
    while (fgets(line, sizeof line, list))
        listed.insert(std::string(line, strcspn(line, "\n")));
    // pclose returns the wait status, which is 0 only when the tool exited normally with status 0.
    EXPECT_EQ(0, pclose(list));

    std::set<std::string> shown;
    for (const wxString& source : allMatches(widenedPage(), "<img[^>]*\\ssrc=\"([^\"]*)\""))
        shown.insert(source.utf8_string());
    EXPECT_EQ(shown, listed);
}

TEST(ManualPictures, SamePictureWhereverTheMousePointerRests)
{
    ensurePngHandler();
    // A check box of the database page lies under the first place; the second is
    // where a new X server puts the pointer, the middle of its screen.
    ASSERT_TRUE(testing_support::programOnPath("Xvfb", "xvfb"));
    const wxPoint places[] = {{300, 250}, {960, 600}};
    std::vector<wxImage> pictures;
    for (const wxPoint& place : places)
    {
        SCOPED_TRACE(place.x);
        // A new server for each place gives each picture a fresh display, with the pointer moved
        // only once.
        PrivateXServer server(1920, 1200);
        ASSERT_TRUE(server.ok()) << "Xvfb did not start";
        ASSERT_TRUE(server.movePointer(place.x, place.y));
        const std::string folder = testing_support::makeTempDir("pictures");
        ASSERT_EQ(0, takePicture(server.display(), folder, "db_settings_small.png"));
        wxImage picture(folder + "/db_settings_small.png", wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(wxSize(400, 313), picture.GetSize());
        pictures.push_back(picture);
    }
    // wxImage keeps 3 bytes per pixel, so 400 by 313 gives 375,600 bytes to compare.
    const size_t bytes = size_t(pictures[0].GetWidth()) * pictures[0].GetHeight() * 3;
    int differing = 0;
    for (size_t i = 0; i < bytes; ++i)
        differing += pictures[0].GetData()[i] != pictures[1].GetData()[i];
    EXPECT_EQ(0, differing) << "bytes that differ";
}
