// The input sample in the wizard's controls: the CSV sample box and the ruler, the
// quiet reloads of the fixed-width page and how their failures show.
#include "MessageBoxCapture.h"
#include "NamedPipe.h"
#include "TestHarness.h"

#include "wizard/MainWizard.h"
#include "wizard/wxFixWidthImportCtrl.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <fstream>

namespace
{
class WizardSampleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wizard = new MainWizard(nullptr);
        const std::string path = testing_support::makeTempDir("in") + "/fixed.txt";
        // Written in binary so each line ends in a single newline byte; the record offsets below
        // count on the first line taking exactly 11 bytes.
        std::ofstream(path, std::ios::binary) << "abcdefghij\nklmnopqrst\n";
        set<wxTextCtrl>("input_file")->SetValue(wxString::FromUTF8(path));
    }
    void TearDown() override
    {
        // Pending events are processed after Destroy so nothing queued during the test is left for
        // the next one.
        wizard->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    template <class T>
    T* set(const char* name)
    {
        // Finds the wizard's child of that name; the result is null when no window has that name
        // or it is not a T.
        return dynamic_cast<T*>(wxWindow::FindWindowByName(name, wizard));
    }
    // SetValue on a radio button sends no event, so the click event is built and processed here to
    // make the wizard react as it would to a user's choice.
    void choose(const char* radioName)
    {
        auto* radio = set<wxRadioButton>(radioName);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    // SetValue on a spin control sends no event either; the event also carries the new position,
    // for a handler that reads the value from it.
    void spin(const char* name, int value)
    {
        auto* control = set<wxSpinCtrl>(name);
        control->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, control->GetId());
        event.SetEventObject(control);
        event.SetPosition(value);
        control->GetEventHandler()->ProcessEvent(event);
    }

    MainWizard* wizard = nullptr;
};
} // namespace

TEST_F(WizardSampleTest, RecordLayoutChangesReloadTheRuler)
{
    // With true, a failure is reported in a box; the next test shows that false leaves the box out
    // and puts the error into the ruler.
    ASSERT_TRUE(wizard->loadFileSample(true, 0, 0));
    EXPECT_EQ((std::vector<wxString>{"abcdefghij", "klmnopqrst"}), wizard->getRuler()->getLines());
    EXPECT_EQ("abcdefghij\nklmnopqrst\n", wizard->getCsvSample()->GetValue());

    // The length is set while records are still newline-separated, so choosing fixed-length
    // records reloads with 4: the 22 bytes split as abcd, efgh, ij plus newline plus k, and so on,
    // each newline shown as a dot.
    spin("flat_rec_len", 4);
    choose("fixed_record_lenght");
    EXPECT_EQ((std::vector<wxString>{"abcd", "efgh", "ij.k", "lmno", "pqrs", "t."}),
              wizard->getRuler()->getLines());
    // An offset of 11 skips the first line and its newline, leaving klmn, opqr and st plus the
    // final newline.
    spin("first_record_offset", 11);
    EXPECT_EQ((std::vector<wxString>{"klmn", "opqr", "st."}), wizard->getRuler()->getLines());
    choose("flat_records_newlines");
    EXPECT_EQ((std::vector<wxString>{"klmnopqrst"}), wizard->getRuler()->getLines());
}

TEST_F(WizardSampleTest, QuietReloadShowsAWrongCharsetInTheRulerOnly)
{
    const std::string path = testing_support::makeTempDir("in") + "/latin.txt";
    std::ofstream(path, std::ios::binary) << "caf\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9";
    set<wxTextCtrl>("input_file")->SetValue(wxString::FromUTF8(path));
    wizard->getCsvSample()->SetValue("before");
    // The quiet reload fails: the ruler holds the one error line and the CSV sample keeps what it
    // had.
    EXPECT_FALSE(wizard->loadFileSample(false, 0, 0));
    EXPECT_EQ((std::vector<wxString>{
                  "ERROR: cannot convert input to UTF-8 encoding. Ajdust settings."}),
              wizard->getRuler()->getLines());
    EXPECT_EQ("before", wizard->getCsvSample()->GetValue());

    // Reported, it is a box naming the character set.
    ShownMessageBox box;
    bool ok = true;
    wxTEST_DIALOG(ok = wizard->loadFileSample(true, 0, 0), CaptureMessageBox(box));
    EXPECT_FALSE(ok);
    EXPECT_EQ("Warning", box.caption);
    EXPECT_EQ("It seems that the input file is not encoded with UTF-8 encoding.\n\nPlease try "
              "with some other character set.",
              box.message);

    // Naming another character set lets the quiet reload succeed; the sample then holds the file's
    // text converted to UTF-8.
    set<wxComboBox>("file_charset")->SetValue("ISO-8859-1");
    EXPECT_TRUE(wizard->loadFileSample(false, 0, 0));
    EXPECT_EQ(wxString::FromUTF8("caf\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
              wizard->getCsvSample()->GetValue());
}

TEST_F(WizardSampleTest, AMissingFileIsReportedEvenByAQuietReload)
{
    set<wxTextCtrl>("input_file")->SetValue("/nonexistent/fixed.txt");
    ShownMessageBox box;
    // Changing the offset reloads the sample by itself, and a missing file still brings up an
    // error box then.
    wxTEST_DIALOG(spin("first_record_offset", 3), CaptureMessageBox(box));
    EXPECT_EQ("Error", box.caption);
    EXPECT_EQ("Cannot open input file!\n\nThe input file \"/nonexistent/fixed.txt\" cannot be "
              "read: No such file or directory.",
              box.message);

    // A file that is there but is no regular file says why under the line.
    const std::string pipePath = testing_support::makeTempDir("pipe") + "/fixed.txt";
    // A named pipe exists but is not a regular file; the message is checked only in part, as it
    // holds the temporary path.
    testing_support::NamedPipe pipe(pipePath);
    set<wxTextCtrl>("input_file")->SetValue(wxString::FromUTF8(pipePath));
    wxTEST_DIALOG(spin("first_record_offset", 4), CaptureMessageBox(box));
    EXPECT_TRUE(box.message.StartsWith("Cannot open input file!\n\nThe input file \""))
        << box.message;
    EXPECT_NE(wxNOT_FOUND, box.message.Find("is not a regular file")) << box.message;
}

// A zero byte in the file would end the sample on the screen, or blank it whole: it
// shows as the symbol for null, in its own column.
TEST_F(WizardSampleTest, AZeroCharacterShowsInTheSample)
{
    const std::string path = testing_support::makeTempDir("zero") + "/zero.csv";
    // The length 17 keeps the zero byte and what follows it: 8 bytes of header line, 4 of 1,Br,
    // the zero, then 4 of ian and the newline.
    std::ofstream(path, std::ios::binary) << std::string("ID,NAME\n1,Br\0ian\n", 17);
    set<wxTextCtrl>("input_file")->SetValue(wxString::FromUTF8(path));
    ASSERT_TRUE(wizard->loadFileSample(true, 0, 0));
    const wxString shown = wxString::FromUTF8("ID,NAME\n1,Br\xE2\x90\x80ian\n");
    EXPECT_EQ(shown, wizard->getCsvSample()->GetValue());
    EXPECT_EQ((std::vector<wxString>{"ID,NAME", wxString::FromUTF8("1,Br\xE2\x90\x80ian")}),
              wizard->getRuler()->getLines());
}
