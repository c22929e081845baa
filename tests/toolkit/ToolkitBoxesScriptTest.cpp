// The build's check that no source shows a box of the toolkit's own: it finds each such
// name in code, and none in a comment, a string or a character literal.
#include "FileText.h"
#include "TestHarness.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace
{
// Exit status and printed output of one run of the check script.
struct Check
{
    // The script's exit code, or -1 when the shell did not exit normally, for example when a
    // signal ended it.
    int status;
    // Everything the script wrote, on standard output and standard error alike, read back from the
    // file it was sent to.
    std::string said;
};

// Runs the check over a folder holding one source of that text.
Check checkSource(const std::string& text)
{
    // A fresh folder per call, so a source written for an earlier case never adds findings to this
    // run.
    const std::string dir = testing_support::makeTempDir("boxes");
    // The unnamed stream is flushed and closed at the end of this statement, before the script
    // reads the file.
    std::ofstream(dir + "/Some.cpp") << text;
    // QUARNELLO_SOURCE_DIR must be a string literal, since it is joined to the literals beside it
    // at compile time; both output streams go to one file so a failing case can print what the
    // script said.
    const std::string command = "sh '" QUARNELLO_SOURCE_DIR "/tests/toolkit/toolkit-boxes.sh' '" + dir
        + "' >'" + dir + "/said' 2>&1";
    // std::system returns a wait status, not the exit code, hence the decoding with WIFEXITED and
    // WEXITSTATUS.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing_support::fileText(dir + "/said")};
}
} // namespace

TEST(ToolkitBoxesCheck, FindsEveryBoxInCodeAndNoneInCommentsOrStrings)
{
    const struct
    {
        const char* text;
        // Whether the script should report this text: exit 1 and name the source.
        bool found;
    } cases[] = {
        {"int a = wxMessageBox(text, caption);\n", true},
        {"wxMessageDialog box(this, text);\n", true},
        {"wxGenericMessageDialog box(this, text);\n", true},
        {"wxRichMessageDialog box(this, text);\n", true},
        {"void f() { wxLogError(\"%s\", text); }\n", true},
        {"wxLogWarning(\"%s\", text);\n", true},
        {"wxLogMessage(\"%s\", text);\n", true},
        {"wxLogFatalError(\"%s\", text);\n", true},
        {"wxLogSysError(\"%s\", text);\n", true},
        {"wxLogGeneric(wxLOG_Error, text);\n", true},
        {"wxVLogError(format, args);\n", true},
        {"wxLog::LogTextAtLevel(wxLOG_Error, text);\n", true},
        {"wxSafeShowMessage(title, text);\n", true},
        {"delete wxLog::SetActiveTarget(new wxLogGui);\n", true},
        {"wxMessageOutput::Set(new wxMessageOutputMessageBox);\n", true},
        {"wxMessageOutputMessageBox output; output.Printf(\"%s\", text);\n", true},
        {"wxAboutBox(info, this);\n", true},
        {"wxGenericAboutBox(info, this);\n", true},
        {"wxMessageOutput::Set(new wxMessageOutputStderr);\n", false},
        {"wxAboutDialogInfo info; // shown by wxAboutBox\n", false},
        {"const char* s = \"a\"; wxMessageBox(s);\n", true},
        {"char q = '\\''; wxLogError(s);\n", true},
        {"/* a comment */ wxLogError(s);\n", true},
        {"// wxMessageBox(text) is the toolkit's\n", false},
        {"int x; // wxLogError(\"%s\", text)\n", false},
        {"/* wxMessageDialog\n   wxLogError(text) */ int x;\n", false},
        {"const char* s = \"wxMessageBox(\\\"x\\\") and wxLogError\";\n", false},
        {"const char* s = R\"x(wxLogError(\"a\") )\" wxMessageBox)x\";\n", false},
        {"const char* s = R\"(wxLogError(\"a\"))\"; wxLogError(s);\n", true},
        {"const wchar_t* s = L\"wxLogWarning\";\n", false},
        {"char c = '\"'; int big = 1'000; const char* s = \"wxMessageDialog\";\n", false},
        {"showMessageBox(text, caption, wxOK, parent);\n", false},
        {"const wxString& caption = wxMessageBoxCaptionStr;\n", false},
        {"wxLogNull quiet; wxLogStderr log;\n", false},
        {"myMessageBox(text);\n", false},
    };
    for (const auto& c : cases)
    {
        const Check check = checkSource(c.text);
        // Exactly 1 when something is found and 0 when nothing is; any other status, -1 included,
        // fails the case.
        EXPECT_EQ(c.found ? 1 : 0, check.status) << c.text << check.said;
        if (c.found)
        {
            // A finding must name the source with a colon after it, not just change the exit
            // status.
            EXPECT_NE(std::string::npos, check.said.find("Some.cpp:")) << c.text << check.said;
        }
    }
}
