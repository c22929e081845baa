// The wizard's named controls and the project settings: the defaults of a new
// project, loading and saving by window name, radio groups, markers and the `link`
// option after each start-page choice.
#include "MessageBoxCapture.h"
#include "TestHarness.h"

#include "model/ProjectFile.h"
#include "toolkit/FileTextControl.h"
#include "wizard/MainWizard.h"
#include "wizard/wxFixWidthImportCtrl.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>
#include <map>

namespace
{
using Map = std::map<wxString, wxString>;

// std::map orders by key, so two settings compare equal whatever order they hold their entries in.
Map asMap(const ProjectSettings& settings)
{
    return Map(settings.begin(), settings.end());
}

// Builds settings from the map one key at a time, in ascending key order.
ProjectSettings fromMap(const Map& values)
{
    ProjectSettings settings;
    for (const auto& [key, value] : values)
        settings.setSetting(key, value);
    return settings;
}

// Saves into a fresh, empty store, so the result shows exactly the keys the wizard writes and
// nothing left from an earlier load.
Map saved(MainWizard& wizard)
{
    ProjectSettings settings;
    wizard.saveToSettings(settings);
    return asMap(settings);
}

// A missing window is recorded as a failure but the test goes on; the result is null then, or when
// the window is not a T.
template <class T>
T* control(MainWizard& wizard, const char* name)
{
    wxWindow* w = wxWindow::FindWindowByName(name, &wizard);
    EXPECT_NE(nullptr, w) << name;
    return dynamic_cast<T*>(w);
}

// The wizard is made on demand by make, so a test can make and destroy several; TearDown skips the
// pointer once a test has reset it.
class WizardSettingsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (wizard)
            wizard->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    MainWizard& make()
    {
        wizard = new MainWizard(nullptr);
        return *wizard;
    }
    MainWizard* wizard = nullptr;
};
} // namespace

TEST_F(WizardSettingsTest, ANewWizardSavesExactlyTheDefaultKeys)
{
    const Map expected = {
        {"server", wxGetHostName()},
        {"database_path", "c:\\example\\database.fdb"},
        {"user", "SYSDBA"},
        {"password", "quillfen"},
        {"database_charset", "UTF8"},
        {"quote_names", "1"},
        {"formatXML", "1"},
        {"formatCSV", "0"},
        {"formatFlatFile", "0"},
        {"input_file", ""},
        {"file_charset", "UTF-8"},
        // A radio group always has one button on; one record per line is what the
        // readers do whenever a fixed record length is not chosen.
        {"flat_records_newlines", "1"},
        {"fixed_record_lenght", "0"},
        {"first_record_offset", "0"},
        {"flat_rec_len", "100"},
        {"flat_colnames_first_line", "0"},
        {"delimtab", "1"},
        {"delimcomma", "0"},
        {"delimsemicolon", "0"},
        {"delimother", "0"},
        {"delimothertext", ""},
        {"record_separator", "auto-detect"},
        {"qualnone", "1"},
        {"qualdbl", "0"},
        {"qualsingle", "0"},
        {"qualother", "0"},
        {"qualothertext", ""},
        {"firstlinecolnames", "0"},
        {"empty_as_null", "1"},
        {"trim", "1"},
        {"link", "1"},
        {"case", "1"},
        {"date", "%Y-%m-%d   "},
        {"time", "%H:%M:%S   "},
        {"tstmp", "%Y-%m-%dT%H:%M:%S"},
        {"decsep", "."},
    };
    // std::map drops a repeated key in the literal without a word, so the count guards the list
    // itself.
    ASSERT_EQ(36u, expected.size());
    MainWizard& w = make();
    EXPECT_EQ(expected, saved(w));
    // The default settings match what a new wizard saves, key for key.
    EXPECT_EQ(expected, asMap(w.getDefaultSettings()));
    EXPECT_TRUE(w.getProjectFileName().empty());
    // No previous run: a new project is the start page's choice.
    EXPECT_TRUE(w.getCreateRadio()->GetValue());
}

TEST_F(WizardSettingsTest, ApplyThenSaveGivesTheSettingsBack)
{
    // Values with leading and trailing spaces, empty values, a typed charset and two markers check
    // that saving gives each back unchanged.
    const Map project = {
        {"server", "db.example"},
        {"database_path", "/data/x.fdb"},
        {"user", "LOADER"},
        {"password", " secret "},
        {"database_charset", "MY_OWN_SET"},  // typed, not from the list
        {"quote_names", "0"},
        {"formatXML", "0"},
        {"formatCSV", "0"},
        {"formatFlatFile", "1"},
        {"input_file", "/data/in.txt"},
        {"file_charset", "CP1250"},
        {"flat_records_newlines", "0"},
        {"fixed_record_lenght", "1"},
        {"first_record_offset", "17"},
        {"flat_rec_len", "250"},
        {"flat_colnames_first_line", "1"},
        {"delimtab", "0"},
        {"delimcomma", "0"},
        {"delimsemicolon", "1"},
        {"delimother", "0"},
        {"delimothertext", "|"},
        {"record_separator", "|"},
        {"qualnone", "0"},
        {"qualdbl", "0"},
        {"qualsingle", "1"},
        {"qualother", "0"},
        {"qualothertext", "~"},
        {"firstlinecolnames", "1"},
        {"empty_as_null", "0"},
        {"trim", "0"},
        {"link", "0"},
        {"case", "0"},
        {"date", "%d.%m.%Y"},
        {"time", ""},
        {"tstmp", " "},
        {"decsep", ","},
        {"marker_1", "4"},
        {"marker_2", "9"},
    };
    MainWizard& w = make();
    w.applySettings(fromMap(project));
    EXPECT_EQ(project, saved(w));
}

TEST_F(WizardSettingsTest, KeysWithoutAControlAreIgnored)
{
    MainWizard& w = make();
    Map project = asMap(w.getDefaultSettings());
    project["no_such_control"] = "x";
    w.applySettings(fromMap(project));
    EXPECT_EQ(0u, saved(w).count("no_such_control"));
}

TEST_F(WizardSettingsTest, RadioGroupsLoadAsTheReadersReadThem)
{
    MainWizard& w = make();
    Map project = asMap(w.getDefaultSettings());
    // Every flag of each group "0".
    for (const char* key : {"formatXML", "formatCSV", "formatFlatFile", "delimtab", "delimcomma",
                            "delimsemicolon", "delimother", "qualnone", "qualdbl", "qualsingle",
                            "qualother", "flat_records_newlines", "fixed_record_lenght"})
        project[key] = "0";
    // With no button on in any group, the loaded state is flat file, other delimiter, other
    // qualifier and one record per line, with the other buttons off.
    w.applySettings(fromMap(project));
    Map result = saved(w);
    for (const char* key : {"formatFlatFile", "delimother", "qualother", "flat_records_newlines"})
        EXPECT_EQ("1", result[key]) << key;
    for (const char* key : {"formatXML", "formatCSV", "delimtab", "qualnone", "fixed_record_lenght"})
        EXPECT_EQ("0", result[key]) << key;

    // Two of one group "1": the key that sorts last wins, as the controls are set in
    // key order.
    project["formatCSV"] = "1";
    // Flat file, chosen in the case above, is now off too: a group with a button set to 1 does not
    // take that choice.
    project["formatXML"] = "1";
    w.applySettings(fromMap(project));
    result = saved(w);
    EXPECT_EQ("1", result["formatXML"]);
    EXPECT_EQ("0", result["formatCSV"]);
    EXPECT_EQ("0", result["formatFlatFile"]);
}

TEST_F(WizardSettingsTest, MarkersLoadSortedUniqueAndSaveRenumbered)
{
    MainWizard& w = make();
    // Markers 30, 10, 30 and 20 are read from marker_1 to marker_4; marker_5 is missing, so
    // marker_6 is never read and 99 stays out.
    w.applySettings(fromMap({{"marker_1", "30"}, {"marker_2", "10"}, {"marker_3", "30"},
                             {"marker_4", "20"}, {"marker_6", "99"}}));
    EXPECT_EQ((std::vector<int>{10, 20, 30}), w.getRuler()->getMarkers())
        << "sorted, no duplicates, and the gap after 4 ends the list";

    // Into an empty store: renumbered from 1 in ascending order.
    Map result = saved(w);
    // The three values go back as marker_1 to marker_3, so the duplicate and the gap are gone and
    // no marker_4 is written.
    EXPECT_EQ("10", result["marker_1"]);
    EXPECT_EQ("20", result["marker_2"]);
    EXPECT_EQ("30", result["marker_3"]);
    EXPECT_EQ(0u, result.count("marker_4"));

    // Settings without markers clear the ruler.
    w.applySettings(fromMap({{"trim", "1"}}));
    EXPECT_TRUE(w.getRuler()->getMarkers().empty());
}

TEST_F(WizardSettingsTest, ABadMarkerShowsOneErrorAndTheRestLoad)
{
    MainWizard& w = make();
    ShownMessageBox box;
    // marker_2 cannot be read as a number: one error box is shown and loading carries on, so
    // marker_3 is still read; a bad value does not end the list the way a gap does.
    wxTEST_DIALOG(w.applySettings(fromMap({{"marker_1", "5"}, {"marker_2", "x7"},
                                           {"marker_3", "12"}})),
                  CaptureMessageBox(box));
    EXPECT_EQ("Error", box.caption);
    EXPECT_EQ("Cannot convert numeric value for marker", box.message);
    // The box is styled as an error, not only captioned so.
    EXPECT_TRUE(box.style & wxICON_ERROR);
    EXPECT_EQ((std::vector<int>{5, 12}), w.getRuler()->getMarkers());
}

TEST_F(WizardSettingsTest, LoadedProjectSetsLinkFromTheStartChoice)
{
    const wxString path =
        wxString::FromUTF8(testing_support::makeTempDir("proj") + "/project.dip");
    // The stored project turns link on; the expected states below show that the start choice, not
    // the file, decides it.
    ProjectSettings stored;
    stored.setSetting("link", "1");
    stored.setSetting("user", "STORED");
    ASSERT_TRUE(stored.saveProject(path, nullptr));

    struct Case
    {
        const char* choice;
        bool linkChecked;
        bool linkEnabled;
    };
    // Link ends up checked only for Create, and is disabled only for Load.
    const Case cases[] = {{"create", true, true}, {"reuse", false, true}, {"load", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choice);
        MainWizard& w = make();
        // given is passed by reference: it is empty for Load, where the wizard fills it from the
        // start page's field, as the check after loading shows.
        wxString given = path;
        if (c.choice == std::string("create"))
            w.getCreateRadio()->SetValue(true);
        else if (c.choice == std::string("reuse"))
            w.getReuseRadio()->SetValue(true);
        else
        {
            // The path comes from the start page's field, and Load gets selected.
            w.getProjectPathField()->SetValue(path);
            given.clear();
        }
        ASSERT_TRUE(w.loadProjectFile(given));
        EXPECT_EQ(path, given);
        EXPECT_EQ(path, w.getProjectFileName());
        // The user from the file is loaded in every case.
        EXPECT_EQ("STORED", control<wxTextCtrl>(w, "user")->GetValue());
        EXPECT_EQ(c.linkChecked, w.getLinkCheck()->GetValue());
        // IsThisEnabled reads the check box's own state, apart from that of its parents.
        EXPECT_EQ(c.linkEnabled, w.getLinkCheck()->IsThisEnabled());
        // Each case's wizard is destroyed here and the pointer reset, so TearDown does not destroy
        // it again.
        w.Destroy();
        wizard = nullptr;
    }
}

TEST_F(WizardSettingsTest, AnUnreadableProjectChangesNothing)
{
    const std::string dir = testing_support::makeTempDir("bad");
    const wxString path = wxString::FromUTF8(dir + "/broken.dip");
    {
        wxFile f(path, wxFile::write);
        // The XML is left unclosed, so the file exists but cannot be parsed.
        f.Write("<root><wizard><user>X</user>");  // cut short
    }
    MainWizard& w = make();
    const Map before = saved(w);
    wxString given = path;
    {
        // While it lives, wxLogNull keeps the log messages of both failed loads from showing.
        wxLogNull quiet;
        EXPECT_FALSE(w.loadProjectFile(given));
        wxString missing = wxString::FromUTF8(dir + "/missing.dip");
        // A file that is not there fails in the same way.
        EXPECT_FALSE(w.loadProjectFile(missing));
    }
    // Neither failure changed a control or the project file name.
    EXPECT_EQ(before, saved(w));
    EXPECT_TRUE(w.getProjectFileName().empty());
}

TEST_F(WizardSettingsTest, ComboBoxesKeepTypedValues)
{
    MainWizard& w = make();
    for (const char* name : {"database_charset", "file_charset", "record_separator"})
    {
        auto* combo = control<wxComboBox>(w, name);
        ASSERT_NE(nullptr, combo) << name << " is an editable combo box";
        EXPECT_FALSE(combo->HasFlag(wxCB_READONLY));
        // A value that is not in the list and holds a separator character is saved exactly as
        // typed.
        combo->SetValue("typed;");
        EXPECT_EQ("typed;", saved(w)[name]);
    }
    EXPECT_EQ(21u, control<wxComboBox>(w, "database_charset")->GetCount());
    EXPECT_EQ(19u, control<wxComboBox>(w, "file_charset")->GetCount());
    EXPECT_EQ(4u, control<wxComboBox>(w, "record_separator")->GetCount());
}

TEST_F(WizardSettingsTest, PreviousRunPreselectsReuse)
{
    ProjectSettings previous;
    previous.setSetting("user", "X");
    // A project saved at the last-run path counts as a previous run, so a new wizard starts with
    // Reuse chosen.
    ASSERT_TRUE(previous.saveProject(lastProjectPath(), nullptr));
    MainWizard& w = make();
    EXPECT_TRUE(w.getReuseRadio()->GetValue());
}

// The enabling rules of the wizard's controls, as an update-UI pass asks them.
TEST_F(WizardSettingsTest, ControlsFollowTheChoicesTheyDependOn)
{
    MainWizard& w = make();
    // Sends one update-UI event to the window and returns the enabled state its handler set, as an
    // idle pass would.
    auto enabledNow = [](wxWindow* window) {
        wxUpdateUIEvent event(window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    };
    auto radio = [&](const char* name) { return control<wxRadioButton>(w, name); };
    auto window = [&](const char* name) { return wxWindow::FindWindowByName(name, &w); };

    struct Rule
    {
        const char* name;
        std::function<void()> choose;
        wxWindow* dependent;
        bool enabled;
    };
    // The rules run in order and each choice stays in effect afterwards, so a rule sees the state
    // that earlier rules left.
    const Rule rules[] = {
        {"project path, Create", [&] { w.getCreateRadio()->SetValue(true); },
         w.getProjectPathField(), false},
        {"project path, Load", [&] { w.getLoadRadio()->SetValue(true); }, w.getProjectPathField(),
         true},
        {"reuse without a previous run", [] {}, w.getReuseRadio(), false},
        {"file charset, XML", [&] { radio("formatXML")->SetValue(true); }, window("file_charset"),
         false},
        {"file charset, CSV", [&] { radio("formatCSV")->SetValue(true); }, window("file_charset"),
         true},
        {"record length, newlines", [&] { radio("flat_records_newlines")->SetValue(true); },
         window("flat_rec_len"), false},
        {"record length, fixed", [&] { radio("fixed_record_lenght")->SetValue(true); },
         window("flat_rec_len"), true},
        {"other delimiter, comma", [&] { radio("delimcomma")->SetValue(true); },
         window("delimothertext"), false},
        {"other delimiter, other", [&] { radio("delimother")->SetValue(true); },
         window("delimothertext"), true},
        {"other qualifier, none", [&] { radio("qualnone")->SetValue(true); },
         window("qualothertext"), false},
        {"other qualifier, other", [&] { radio("qualother")->SetValue(true); },
         window("qualothertext"), true},
        {"case, link off", [&] { w.getLinkCheck()->SetValue(false); }, window("case"), false},
        {"case, link on", [&] { w.getLinkCheck()->SetValue(true); }, window("case"), true},
    };
    for (const Rule& rule : rules)
    {
        SCOPED_TRACE(rule.name);
        rule.choose();
        EXPECT_EQ(rule.enabled, enabledNow(rule.dependent));
    }
    // The project path's button follows the same rule as the field.
    w.getLoadRadio()->SetValue(true);
    // The start page's children named button follow the Load choice made just above.
    for (wxWindow* child : w.getStartPage()->GetChildren())
    {
        if (child->GetName() == "button")
        {
            EXPECT_TRUE(enabledNow(child));
        }
    }
}

TEST_F(WizardSettingsTest, WrappedNotesKeepThePagesNarrow)
{
    // The long notes are wrapped at 350 to 450 pixels: no page may ask for the width
    // of a note on one line.
    MainWizard& w = make();
    // Seven pages are checked, numbered 0 to 6; a note left on one line would push a page's best
    // width to 700 pixels or more.
    for (int i = 0; i < 7; ++i)
        EXPECT_LT(w.getPage(i)->GetBestSize().GetWidth(), 700) << "page " << i;
}
