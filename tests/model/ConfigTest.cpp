// The application configuration: its directory under HOME, the group fall-back of
// keys, the typed readers' strictness and the round trip through the file.
#include "TestHarness.h"

#include "model/Config.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <initializer_list>
#include <sys/stat.h>

namespace
{
// Copies the literals into a wxArrayString in order, so an expected list can be written inline and
// compared with EXPECT_EQ against a list a reader has filled.
wxArrayString strings(std::initializer_list<const char*> items)
{
    wxArrayString result;
    for (const char* item : items)
        result.push_back(item);
    return result;
}

// A configuration file with the given text in a fresh folder.
wxFileName writeConfigFile(const wxString& text)
{
    // Each call gets its own temporary folder, so no case sees a file another case wrote.
    wxFileName file(wxString(testing_support::makeTempDir("config")), "quarnello.conf");
    wxFFile out(file.GetFullPath(), "w");
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the enclosing
    // function and so only fit functions that return void.
    EXPECT_TRUE(out.IsOpened());
    out.Write(text);
    // The wxFFile is destroyed at the end of this function, which closes it and puts the text on
    // disk before the caller builds a Config on the returned name.
    return file;
}
}  // namespace

TEST(Config, DirectoryIsUnderHomeAndCreatedWhenMissing)
{
    // The folder is HOME, a slash, a dot, the application name and a trailing slash: with
    // HOME=/home/u and the name "x" it is "/home/u/.x/".
    wxString expected = wxString(getenv("HOME")) + "/." + wxTheApp->GetAppName() + "/";
    // Removing the folder and its contents first means the next call has to create it, not just
    // find it.
    if (wxFileName::DirExists(expected))
    {
        ASSERT_TRUE(wxFileName::Rmdir(expected, wxPATH_RMDIR_RECURSIVE));
    }

    // The static getConfigDir both returns the path and, as the following check shows, creates the
    // folder when it is missing.
    EXPECT_EQ(expected, Config::getConfigDir());
    EXPECT_TRUE(wxFileName::DirExists(expected));

    // The shared instance keeps its file, quarnello.conf, directly inside that folder.
    wxFileName file = Config::instance().getConfigFilePath();
    EXPECT_EQ(expected + "quarnello.conf", file.GetFullPath());
    EXPECT_TRUE(Config::getDataDir().EndsWith("/"));
}

TEST(Config, FileConfigCreatesItsMissingFolder)
{
    // Two levels below the temporary folder are missing, and the constructor alone must create
    // both.
    wxFileName file(wxString(testing_support::makeTempDir("config")) + "/new/deeper",
                    "quarnello.conf");
    Config config(file);
    EXPECT_TRUE(file.DirExists());
    // setValue returns true and the file then exists, so a single write reaches the disk with no
    // separate save call.
    EXPECT_TRUE(config.setValue("k", "v"));
    EXPECT_TRUE(file.FileExists());
}

TEST(Config, MissingFileReadsEveryKeyAsAbsent)
{
    wxFileName file(wxString(testing_support::makeTempDir("config")), "quarnello.conf");
    Config config(file);
    // The out parameters start at values a reader would not produce, so the checks below can see
    // that a false return leaves them as they were.
    bool centre = true;
    EXPECT_FALSE(config.getBool("centerDialogOnParent", centre));
    EXPECT_TRUE(centre);  // untouched
    wxString text = "unchanged";
    EXPECT_FALSE(config.getValue("a/b/k", text));
    EXPECT_EQ("unchanged", text);
    EXPECT_FALSE(config.hasEntry("centerDialogOnParent"));
}

TEST(Config, MissingKeyFallsBackToEnclosingGroups)
{
    Config config(writeConfigFile(
        "k=2\n"
        "[a]\n"
        "k=1\n"
        "[a/b]\n"
        "own=3\n"
        "[x/y/z]\n"
        "deep=4\n"));

    // When found is false, getValue must return false and leave value at "untouched".
    struct Case { const char* key; bool found; const char* value; };
    // A key's last part is its name and the rest its group. The name is looked up in that group,
    // then in each enclosing group, then at the top level, and never in a subgroup: "a/b/c/k"
    // misses in a/b/c and a/b and finds k=1 in a.
    const Case cases[] = {
        {"a/b/k", true, "1"},      // from the enclosing group a
        {"c/d/k", true, "2"},      // no group c at all: from the top level
        {"a/b/c/k", true, "1"},    // two levels up
        {"a/b/own", true, "3"},
        {"k", true, "2"},
        {"x/y/z/deep", true, "4"},
        {"x/y/deep", false, ""},   // never falls into a subgroup
        {"a/b/none", false, ""},
        {"none", false, ""},
    };
    for (const Case& c : cases)
    {
        wxString value = "untouched";
        EXPECT_EQ(c.found, config.getValue(c.key, value)) << c.key;
        EXPECT_EQ(c.found ? wxString(c.value) : wxString("untouched"), value) << c.key;
    }

    // hasEntry does not fall back: k is in group a only, so "a/b/k" is not an entry even though
    // getValue finds a value for it.
    EXPECT_FALSE(config.hasEntry("a/b/k"));
    EXPECT_TRUE(config.hasEntry("a/k"));
    EXPECT_TRUE(config.hasEntry("a/b/own"));
}

// getBool yields true only for the exact text "1". Quoting keeps the leading blank of " 1", which
// therefore reads as false.
TEST(Config, BoolIsTrueOnlyForOne)
{
    Config config(writeConfigFile(
        "one=1\nzero=0\nword=true\nyes=yes\nempty=\nspaced=\" 1\"\n"));
    struct Case { const char* key; bool expected; };
    const Case cases[] = {{"one", true}, {"zero", false}, {"word", false},
                          {"yes", false}, {"empty", false}, {"spaced", false}};
    for (const Case& c : cases)
    {
        // Starting from the opposite of the expected value shows that getBool actually wrote the
        // result.
        bool value = !c.expected;
        // Every key exists, so getBool returns true even for texts such as "yes": its return value
        // reports that the key is present, not how the text was read.
        EXPECT_TRUE(config.getBool(c.key, value)) << c.key;
        EXPECT_EQ(c.expected, value) << c.key;
    }
}

TEST(Config, IntAcceptsOnlyWholeDecimal32BitNumbers)
{
    // wxFileConfig trims values, so leading blanks are written quoted.
    Config config(writeConfigFile(
        "plain=42\nneg=\" -7\"\nplus=+5\nmax=2147483647\nmin=-2147483648\n"
        "tail=12abc\nempty=\nbig=2147483648\nsmall=-2147483649\nhex=0x10\n"
        "dec=1.0\nspaceafter=\"12 \"\nlead0=007\n"));
    struct Case { const char* key; bool ok; int value; };
    const Case cases[] = {
        {"plain", true, 42}, {"neg", true, -7}, {"plus", true, 5},
        {"max", true, 2147483647}, {"min", true, -2147483647 - 1}, {"lead0", true, 7},
        {"tail", false, 0}, {"empty", false, 0}, {"big", false, 0}, {"small", false, 0},
        {"hex", false, 0}, {"dec", false, 0}, {"spaceafter", false, 0}, {"absent", false, 0},
    };
    for (const Case& c : cases)
    {
        // 99 must survive every rejected case: the boundaries 2147483648 and -2147483649, the hex
        // form, the decimal point and the trailing blank. A leading blank, a plus sign and leading
        // zeros are all accepted.
        int value = 99;
        EXPECT_EQ(c.ok, config.getInt(c.key, value)) << c.key;
        EXPECT_EQ(c.ok ? c.value : 99, value) << c.key;
    }
}

TEST(Config, DoubleAcceptsOnlyDecimalNumbersWithPoint)
{
    // An exponent and a bare integer are accepted. A comma, nan, inf, hex and trailing text are
    // rejected, and a leading blank is accepted while a trailing one is not.
    Config config(writeConfigFile(
        "half=1.5\nexp=-2e3\nint=7\ncomma=1,5\nnan=nan\ninf=inf\nhex=0x1A\nempty=\n"
        "tail=1.5x\nlead=\" 2.5\"\ntrail=\"2.5 \"\n"));
    struct Case { const char* key; bool ok; double value; };
    const Case cases[] = {
        {"half", true, 1.5}, {"exp", true, -2000}, {"int", true, 7},
        {"comma", false, 0}, {"nan", false, 0}, {"inf", false, 0}, {"hex", false, 0},
        {"empty", false, 0}, {"tail", false, 0}, {"lead", true, 2.5}, {"trail", false, 0},
    };
    for (const Case& c : cases)
    {
        double value = 0;
        EXPECT_EQ(c.ok, config.getDouble(c.key, value)) << c.key;
        // The value is compared only on success; unlike the int test, this one does not check what
        // a rejected read leaves behind.
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ(c.value, value) << c.key;
        }
    }
}

TEST(Config, StringListDropsEmptyPieces)
{
    // "a,,b," splits into four pieces, two of them empty, and only "a" and "b" are kept. An empty
    // value gives an empty list, but the call still returns true.
    Config config(writeConfigFile("list=a,,b,\nsingle=x\nempty=\n"));
    wxArrayString list;
    // The "old" entry is pushed first to show that a successful read replaces the list instead of
    // appending to it.
    list.push_back("old");
    ASSERT_TRUE(config.getStringList("list", list));
    EXPECT_EQ(strings({"a", "b"}), list);
    ASSERT_TRUE(config.getStringList("single", list));
    EXPECT_EQ(strings({"x"}), list);
    ASSERT_TRUE(config.getStringList("empty", list));
    EXPECT_TRUE(list.empty());

    list.push_back("kept");
    // An absent key returns false and leaves the list as it was, "kept" included.
    EXPECT_FALSE(config.getStringList("absent", list));
    EXPECT_EQ(strings({"kept"}), list);
}

TEST(Config, EnvironmentVariablesAreNotExpanded)
{
    // Covers the plain, braced and percent forms of variable reference: all three must come back
    // exactly as written.
    Config config(writeConfigFile("dollar=$HOME/x\nbraced=${HOME}\npercent=%HOME%\n"));
    wxString value;
    ASSERT_TRUE(config.getValue("dollar", value));
    EXPECT_EQ("$HOME/x", value);
    ASSERT_TRUE(config.getValue("braced", value));
    EXPECT_EQ("${HOME}", value);
    ASSERT_TRUE(config.getValue("percent", value));
    EXPECT_EQ("%HOME%", value);
}

TEST(Config, WrittenValuesReachTheFileAtOnce)
{
    wxFileName file(wxString(testing_support::makeTempDir("config")), "quarnello.conf");
    {
        Config writer(file);
        // Each setter returns true. The second object below only sees these values if each call
        // wrote the file by the time it returned.
        EXPECT_TRUE(writer.setInt("g/int", -12));
        EXPECT_TRUE(writer.setDouble("g/double", 0.25));
        EXPECT_TRUE(writer.setBool("g/on", true));
        EXPECT_TRUE(writer.setBool("off", false));
        EXPECT_TRUE(writer.setStringList("g/h/list", strings({"p", "q r", "s"})));
        EXPECT_TRUE(writer.setValue("text", "$HOME"));

        // Read by a second object while the writer is still alive: flushed already.
        Config reader(file);
        int i = 0;
        double d = 0;
        bool on = false, off = true;
        wxArrayString list;
        wxString text, raw;
        EXPECT_TRUE(reader.getInt("g/int", i));
        EXPECT_EQ(-12, i);
        EXPECT_TRUE(reader.getDouble("g/double", d));
        EXPECT_DOUBLE_EQ(0.25, d);
        EXPECT_TRUE(reader.getBool("g/on", on));
        EXPECT_TRUE(on);
        // "off" was written at the top level and is found for "g/h/off" by falling back from g/h
        // through g to the top level.
        EXPECT_TRUE(reader.getBool("g/h/off", off));  // through the fall-back
        EXPECT_FALSE(off);
        EXPECT_TRUE(reader.getStringList("g/h/list", list));
        EXPECT_EQ(strings({"p", "q r", "s"}), list);
        // The list is stored as one comma-joined value, and a blank inside an item ("q r") is
        // kept.
        EXPECT_TRUE(reader.getValue("g/h/list", raw));
        EXPECT_EQ("p,q r,s", raw);
        EXPECT_TRUE(reader.getValue("text", text));
        EXPECT_EQ("$HOME", text);
    }
    // Reading the raw file after both objects are gone shows the grouped layout: a [g] header with
    // the keys under it, written without their group prefix.
    wxString content;
    wxFFile(file.GetFullPath()).ReadAll(&content);
    EXPECT_NE(wxNOT_FOUND, content.Find("[g]"));
    EXPECT_NE(wxNOT_FOUND, content.Find("int=-12"));
    EXPECT_NE(wxNOT_FOUND, content.Find("double=0.25"));
}

TEST(Config, TheDirectoryIsMadeForItsOwnerAlone)
{
    // It holds the automatic project copy, password included.
    const mode_t savedMask = ::umask(022);
    // With the mask at 022, a folder made with default permissions would come out 0755, so finding
    // 0700 shows the mode is set by the code under test.
    const wxString dir = wxString(getenv("HOME")) + "/." + wxTheApp->GetAppName() + "/";
    if (wxFileName::DirExists(dir))
    {
        ASSERT_TRUE(wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE));
    }
    EXPECT_EQ(dir, Config::getConfigDir());
    struct stat info;
    ASSERT_EQ(0, ::stat(dir.fn_str(), &info));
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits from st_mode.
    EXPECT_EQ(0700u, info.st_mode & 07777u);

    // A configuration file in a missing folder makes that folder the same way.
    wxFileName file(wxString(testing_support::makeTempDir("config")) + "/made", "quarnello.conf");
    Config config(file);
    // GetPath names the "made" folder, the only level missing here.
    ASSERT_EQ(0, ::stat(file.GetPath().fn_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 07777u);
    ::umask(savedMask);
}
