// Project settings: the modified flag, the typed readers and the derived CSV and
// fixed-width settings.
#include "TestHarness.h"

#include "database/FRError.h"
#include "model/ProjectSettings.h"

#include <vector>

namespace
{
ProjectSettings settingsWith(std::initializer_list<std::pair<const char*, const char*>> values)
{
    // Fills a fresh object by calling setSetting once per pair, in list order, and returns it by
    // value; the ModifiedOnlyWhenTextChanges test shows a fresh object turns modified after one
    // setSetting, so the result starts out modified.
    ProjectSettings settings;
    for (const auto& v : values)
        settings.setSetting(v.first, v.second);
    return settings;
}

// Answers a message box with OK and tells what it said.
class ExpectMessageBox : public wxExpectModalBase<MessageBoxDialog, ExpectMessageBox>
{
public:
    // The three pointers belong to the caller and must stay valid until the dialog has been shown,
    // because OnInvoked writes through them.
    ExpectMessageBox(wxString* caption, wxString* message, long* style)
        : caption(caption), message(message), style(style)
    {
    }

protected:
    // Copies what the box showed into the caller's variables and answers wxID_OK, as if OK were
    // pressed, so the code under test goes on.
    int OnInvoked(MessageBoxDialog* dialog) const override
    {
        *caption = dialog->getCaption();
        *message = dialog->getMessage();
        *style = dialog->getStyle();
        return wxID_OK;
    }

private:
    wxString* caption;
    wxString* message;
    long* style;
};

// Returns the text of an FRError thrown by call, or "(no error)" when nothing is thrown; any other
// exception type passes through to the test.
template <typename Call>
std::string errorOf(Call call)
{
    try
    {
        call();
    }
    catch (const FRError& e)
    {
        return e.what();
    }
    return "(no error)";
}
}  // namespace

TEST(ProjectSettings, ModifiedOnlyWhenTextChanges)
{
    ProjectSettings settings;
    EXPECT_FALSE(settings.isModified());
    settings.setSetting("user", "SYSDBA");
    EXPECT_TRUE(settings.isModified());

    // A load of another file clears the flag; emulate that state with a fresh object
    // that already holds the key.
    struct
    {
        const char* newValue;
        bool modified;
    } cases[] = {{"SYSDBA", false}, {"sysdba", true}, {"SYSDBA ", true}, {"", true}};
    for (const auto& c : cases)
    {
        ProjectSettings s = settingsWith({{"user", "SYSDBA"}});
        // Saving clears the modified flag, so every case starts from a saved, unmodified state;
        // nullptr is passed where a tree would go.
        ASSERT_TRUE(s.saveProject(wxString(testing_support::makeTempDir()) + "/p.dip", nullptr));
        ASSERT_FALSE(s.isModified());
        s.setSetting("user", c.newValue);
        EXPECT_EQ(c.modified, s.isModified()) << "'" << c.newValue << "'";
        // The new value is stored verbatim, so "SYSDBA " keeps its trailing space.
        EXPECT_EQ(wxString(c.newValue), s.getSetting("user"));
    }
}

TEST(ProjectSettings, MissingKeyAndBadNumberErrors)
{
    ProjectSettings settings = settingsWith({{"n", "42x"}});
    // Each missing-key error names the key that was asked for, whichever reader was used.
    EXPECT_EQ("Setting not found: nothere", errorOf([&] { settings.getSetting("nothere"); }));
    EXPECT_EQ("Setting not found: b", errorOf([&] { settings.getSettingBool("b"); }));
    EXPECT_EQ("Setting not found: m", errorOf([&] { settings.getSettingNumber("m"); }));
    EXPECT_EQ("Cannot convert value to number: 42x",
              errorOf([&] { settings.getSettingNumber("n"); }));
    EXPECT_EQ("Project settings object not initialized",
              errorOf([] { ProjectSettings::checkInitialized(nullptr); }));

    wxString untouched = "keep";
    // A missing key gives false and leaves the output argument as it was.
    EXPECT_FALSE(settings.hasSetting("nothere", untouched));
    EXPECT_EQ("keep", untouched);
}

TEST(ProjectSettings, TypedReaders)
{
    struct
    {
        const char* text;
        bool flag;
    } bools[] = {{"1", true}, {"0", false}, {" 1", false}, {"01", false},
                 {"true", false}, {"", false}, {"1 ", false}};
    // Only the exact text "1" reads as true; a surrounding space, "01", "true" and the empty
    // string all read as false.
    for (const auto& c : bools)
        EXPECT_EQ(c.flag, settingsWith({{"b", c.text}}).getSettingBool("b")) << c.text;

    struct
    {
        const char* text;
        bool ok;
        int32_t number;
    } numbers[] = {{"42", true, 42}, {" 42", true, 42}, {"+42", true, 42},
                   {"-7", true, -7}, {"2147483647", true, 2147483647},
                   {"42 ", false, 0}, {"42a", false, 0}, {"", false, 0},
                   {"2147483648", false, 0}, {"-2147483649", false, 0}};
    // A leading space and a plus sign are accepted, but trailing characters and the empty string
    // throw; the accepted range is int32_t, so 2147483647 reads while 2147483648 and -2147483649
    // throw.
    for (const auto& c : numbers)
    {
        ProjectSettings s = settingsWith({{"n", c.text}});
        if (c.ok)
            EXPECT_EQ(c.number, s.getSettingNumber("n")) << c.text;
        else
            EXPECT_THROW(s.getSettingNumber("n"), FRError) << c.text;
    }
}

TEST(ProjectSettings, FixedWidthMarkersEndAtFirstGap)
{
    // There is no marker_3, so reading stops after marker_2 and ignores marker_4 and marker_5; the
    // set holds {5, 10} in ascending order.
    ProjectSettings s = settingsWith({{"marker_1", "10"}, {"marker_2", "5"},
                                      {"marker_4", "30"}, {"marker_5", "10"}});
    EXPECT_EQ((std::set<int32_t>{5, 10}), s.fixedWidthMarkers());

    ProjectSettings none;
    EXPECT_TRUE(none.fixedWidthMarkers().empty());

    // Repeated values fold into one entry: 10, 10, 3 gives {3, 10}.
    ProjectSettings duplicates = settingsWith({{"marker_1", "10"}, {"marker_2", "10"},
                                               {"marker_3", "3"}});
    EXPECT_EQ((std::set<int32_t>{3, 10}), duplicates.fixedWidthMarkers());
}

TEST(ProjectSettings, BadMarkerIsReportedAndSkipped)
{
    ProjectSettings s = settingsWith({{"marker_1", "10"}, {"marker_2", "word"},
                                      {"marker_3", "10"}, {"marker_4", "20"}});
    std::set<int32_t> markers;
    wxString caption, message;
    long style = 0;
    // The unreadable marker_2 shows an error box and is skipped, but reading goes on: 10 and 10
    // from marker_1 and marker_3, and 20 from marker_4, give {10, 20}.
    wxTEST_DIALOG(markers = s.fixedWidthMarkers(),
                  ExpectMessageBox(&caption, &message, &style));
    EXPECT_EQ((std::set<int32_t>{10, 20}), markers);
    EXPECT_EQ("Error", caption);
    EXPECT_EQ("Cannot convert numeric value for marker", message);
    EXPECT_TRUE(style & wxICON_ERROR);
}

TEST(ProjectSettings, CsvDelimiterQualifierSeparator)
{
    const auto flags = [](const char* tab, const char* comma, const char* semi,
                          const char* other) {
        return settingsWith({{"delimtab", tab}, {"delimcomma", comma},
                             {"delimsemicolon", semi}, {"delimothertext", other}});
    };
    // Precedence is tab, then comma, then semicolon, and the first flag set to "1" wins; the other
    // text is used whole, "||" included, only when all three flags are "0", and an empty other
    // text gives an empty delimiter.
    EXPECT_EQ("\t", flags("1", "1", "0", "|").csvDelimiter());
    EXPECT_EQ(",", flags("0", "1", "1", "|").csvDelimiter());
    EXPECT_EQ(";", flags("0", "0", "1", "|").csvDelimiter());
    EXPECT_EQ("||", flags("0", "0", "0", "||").csvDelimiter());
    EXPECT_EQ("", flags("0", "0", "0", "").csvDelimiter());

    const auto qualifier = [](const char* none, const char* dbl, const char* single) {
        return settingsWith({{"qualnone", none}, {"qualdbl", dbl}, {"qualsingle", single},
                             {"qualothertext", "#"}})
            .textQualifier();
    };
    // qualnone wins over the rest and gives an empty qualifier; otherwise double beats single, and
    // the other text applies only when no flag is set.
    EXPECT_EQ("", qualifier("1", "1", "0"));
    EXPECT_EQ("\"", qualifier("0", "1", "1"));
    EXPECT_EQ("'", qualifier("0", "0", "1"));
    EXPECT_EQ("#", qualifier("0", "0", "0"));

    struct
    {
        const char* stored;
        const char* separator;
    } separators[] = {{"auto-detect", ""}, {"CRLF", "\r\n"}, {"CR", "\r"},
                      {"LF", "\n"}, {"crlf", "crlf"}, {"|", "|"}};
    // Only "CRLF", "CR" and "LF", in upper case, are translated; "auto-detect" gives an empty
    // separator, and any other text, lower-case "crlf" included, is returned unchanged.
    for (const auto& c : separators)
        EXPECT_EQ(wxString(c.separator),
                  settingsWith({{"record_separator", c.stored}}).recordSeparator())
            << c.stored;

    // qualnone is read first, so an empty object fails on that key.
    EXPECT_EQ("Setting not found: qualnone",
              errorOf([] { ProjectSettings().textQualifier(); }));
}

TEST(ProjectSettings, FirstLineHasNamesFollowsTheFormat)
{
    EXPECT_TRUE(settingsWith({{"formatCSV", "1"}, {"firstlinecolnames", "1"},
                              {"flat_colnames_first_line", "0"}})
                    .firstLineHasNames());
    EXPECT_FALSE(settingsWith({{"formatCSV", "0"}, {"firstlinecolnames", "1"},
                               {"flat_colnames_first_line", "0"}})
                     .firstLineHasNames());
    // formatCSV is read before anything else, so a flat-file project without that key throws
    // instead of answering from flat_colnames_first_line.
    EXPECT_EQ("Setting not found: formatCSV",
              errorOf([] {
                  settingsWith({{"formatFlatFile", "1"}, {"flat_colnames_first_line", "1"}})
                      .firstLineHasNames();
              }));
}

TEST(ProjectSettings, KeepConnectionSettings)
{
    // The keys are listed in character-code order because iteration follows that order, which lets
    // the kept list be compared with this array directly.
    const char* const connectionKeys[] = {"database_charset", "database_path",
        "file_charset", "formatCSV", "formatFlatFile", "formatXML", "input_file",
        "password", "server", "user"};
    ProjectSettings full;
    for (const char* key : connectionKeys)
        full.setSetting(key, wxString(key) + "-value");
    for (const char* key : {"trim", "marker_1", "date", "link", "quote_names"})
        full.setSetting(key, "x");
    // Every key outside the connection set is removed and the connection values stay unchanged.
    full.keepConnectionSettings();
    std::vector<wxString> kept;
    for (const auto& entry : full)
    {
        kept.push_back(entry.first);
        EXPECT_EQ(entry.first + "-value", entry.second);
    }
    EXPECT_EQ(std::vector<wxString>(std::begin(connectionKeys), std::end(connectionKeys)),
              kept);

    ProjectSettings partial = settingsWith({{"user", "u"}, {"trim", "1"}});
    partial.keepConnectionSettings();
    // Connection keys that were never set are not added, so only "user" is left.
    ASSERT_EQ(1, std::distance(partial.begin(), partial.end()));
    EXPECT_EQ("u", partial.getSetting("user"));
}

TEST(ProjectSettings, IterationInCharacterCodeOrder)
{
    ProjectSettings s;
    // The keys go in from 12 down to 1, so any insertion order would show up in the result;
    // iteration sorts by character code, putting "Zed" (upper-case Z) before "_x" and "_x" before
    // the lower-case names, and "marker_10" before "marker_2" because '1' comes before '2'.
    for (int n = 12; n >= 1; --n)
        s.setSetting(wxString::Format("marker_%d", n), "1");
    s.setSetting("Zed", "1");
    s.setSetting("_x", "1");
    std::vector<wxString> keys;
    for (const auto& entry : s)
        keys.push_back(entry.first);
    std::vector<wxString> expected = {"Zed", "_x", "marker_1", "marker_10", "marker_11",
        "marker_12", "marker_2", "marker_3", "marker_4", "marker_5", "marker_6",
        "marker_7", "marker_8", "marker_9"};
    EXPECT_EQ(expected, keys);
}
