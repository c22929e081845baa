// The analysis of CSV and fixed-width input into the input tree: column names,
// statistics, the warnings of short and long rows, cancel, and the progress by
// file position.
#include "ErrorCount.h"
#include "InputTreeFixture.h"
#include "MessageBoxCapture.h"
#include "database/FRError.h"
#include "model/CSV.h"
#include "model/FlatInputAnalysis.h"
#include "model/ProjectFile.h"
#include "model/StoredFieldOptions.h"
#include "toolkit/AdvancedMessageDialog.h"

#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/stattext.h>

using namespace input_tree_test;

namespace
{
struct ShownWarning
{
    wxString heading;
    wxString message;
};

void collectTexts(wxWindow* window, std::vector<wxString>& texts, wxCheckBox*& check)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
        {
            wxString label = text->GetLabel();
            label.Replace("\n", " ");
            texts.push_back(label);
        }
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            check = box;
        collectTexts(child, texts, check);
    }
}

// Answers the inconsistent-lines warning with its OK button, ticking "Do not show
// this warning again" when asked to, and records heading and message (unwrapped).
class AnswerWarning : public wxExpectModalBase<AdvancedMessageDialog, AnswerWarning>
{
public:
    AnswerWarning(std::vector<ShownWarning>& shown, bool tick = false)
        : shown(&shown), tick(tick) {}

protected:
    int OnInvoked(AdvancedMessageDialog* dlg) const override
    {
        std::vector<wxString> texts;
        wxCheckBox* check = nullptr;
        collectTexts(dlg, texts, check);
        EXPECT_EQ(2u, texts.size());
        EXPECT_TRUE(check != nullptr);
        if (check)
        {
            EXPECT_EQ("Do not show this warning again", check->GetLabel());
            check->SetValue(tick);
        }
        shown->push_back({texts.size() > 0 ? texts[0] : wxString(),
                          texts.size() > 1 ? texts[1] : wxString()});
        return wxOK;
    }

private:
    std::vector<ShownWarning>* shown;
    bool tick;
};

class FlatInputAnalysisTest : public InputTreeTest
{
protected:
    void SetUp() override
    {
        InputTreeTest::SetUp();
        hideInconsistentLinesWarning() = false;
    }

    // Runs the CSV analysis with a recording progress sink.
    bool analyzeCsv(const std::string& content, bool names, const std::string& fileName = "input.csv",
                    RecordingProgress* progress = nullptr)
    {
        path = writeFile(content, fileName);
        settings = csvSettings(path, names);
        return run([&](FlatInputAnalysis& analysis) {
            return analysis.analyzeCsvInput(wxString::FromUTF8(path));
        }, progress);
    }

    template <typename Call>
    bool run(Call call, RecordingProgress* progress = nullptr)
    {
        FlatInputAnalysis analysis(*tree, settings, frame);
        analysis.setProgressFactory([&](const wxString& title, const wxString& message) {
            progressTitle = title;
            progressMessage = message;
            if (progress)
                return std::unique_ptr<Progress>(new ForwardingProgress(*progress));
            return std::unique_ptr<Progress>(new RecordingProgress());
        });
        bool result = call(analysis);
        longest = analysis.getLongestNodeName();
        return result;
    }

    NodeData* column(const std::string& name) { return nodeOf(child(recordItem(), name)); }

    std::string path;
    ProjectSettings settings;
    wxString progressTitle, progressMessage;
    uint32_t longest = 0;
};
} // namespace

TEST_F(FlatInputAnalysisTest, HeaderNamesAreTrimmedAndMadeUnique)
{
    ASSERT_TRUE(analyzeCsv(" Price ,,Price,Price,Column2\n1,2,3,4,5\n", true,
                           "orders.2024.csv"));
    EXPECT_EQ("CSV import", tree->GetItemText(tree->GetRootItem()));
    EXPECT_EQ(nullptr, tree->GetItemData(tree->GetRootItem()));
    EXPECT_EQ("orders.2024", tree->GetItemText(recordItem()));
    EXPECT_EQ("orders.2024", nodeOf(recordItem())->name);
    EXPECT_EQ((std::vector<std::string>{"Price", "Column2", "Price #2", "Price #3", "Column2 #2"}),
              childTexts(recordItem()));
    EXPECT_EQ("Price #2", column("Price #2")->name);
    EXPECT_EQ(10u, longest);  // "Column2 #2"
    EXPECT_EQ("Loading and Analyzing input file", progressTitle);
    EXPECT_EQ("Loading data from orders.2024.csv", progressMessage);
}

TEST_F(FlatInputAnalysisTest, WithoutNamesTheFirstLineIsData)
{
    ASSERT_TRUE(analyzeCsv("id,name,price\n7,x,2.5\n", false));
    EXPECT_EQ((std::vector<std::string>{"Column1", "Column2", "Column3"}),
              childTexts(recordItem()));
    EXPECT_EQ(2, nodeOf(recordItem())->valueCount);
    EXPECT_EQ(2, column("Column1")->valueCount);
    EXPECT_EQ("varchar(2)", column("Column1")->getSqlType(false));
}

TEST_F(FlatInputAnalysisTest, ColumnsTakeDefaultsAndStatisticsOfTheirValues)
{
    ASSERT_TRUE(analyzeCsv("id,when,note\n1,2024-05-01, a \n2,2024-05-02,\n3,,b\n", true));
    const NodeData* id = column("id");
    EXPECT_EQ(3, nodeOf(recordItem())->valueCount);
    EXPECT_EQ("integer", id->getSqlType(false));
    EXPECT_EQ("date", column("when")->getSqlType(false));
    const NodeData* note = column("note");
    EXPECT_EQ(3, note->valueCount);
    EXPECT_EQ(1, note->blankCount);
    EXPECT_EQ(3u, note->maxLength);  // the value as read, blanks kept
    // The project's default field settings.
    EXPECT_TRUE(id->treatEmptyAsNull);
    EXPECT_TRUE(id->trim);
    EXPECT_EQ("%Y-%m-%d", id->dateFormat);
    EXPECT_EQ("%H:%M:%S", id->timeFormat);
    EXPECT_EQ("%Y-%m-%dT%H:%M:%S", id->timestampFormat);
    EXPECT_EQ(".", id->decimalSeparator);
    EXPECT_FALSE(id->xmlProperty);
    EXPECT_EQ(ntInputValue, id->type);
    // The record node has no options of its own.
    const NodeData* record = nodeOf(recordItem());
    EXPECT_FALSE(record->treatEmptyAsNull);
    EXPECT_TRUE(record->dateFormat.empty());
    EXPECT_TRUE(record->decimalSeparator.empty());
}

TEST_F(FlatInputAnalysisTest, FilesWithoutDataAreRefused)
{
    struct Case
    {
        const char* content;
        bool names;
        const char* message;
    } cases[] = {
        {"", false, "Cannot load first line from input file."},
        {"", true, "Cannot load first line from input file."},
        {"a,b,c\n", true, "No data found in input file (only column names)"},
    };
    frame->Show();  // a hidden window is no parent for a message box
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        tree->DeleteAllItems();
        ShownMessageBox box;
        bool result = true;
        wxTEST_DIALOG(result = analyzeCsv(c.content, c.names), CaptureMessageBox(box));
        EXPECT_FALSE(result);
        EXPECT_EQ("Warning", box.caption);
        EXPECT_EQ(c.message, box.message);
        EXPECT_EQ(frame, box.parent);
        EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
    }
    // The header's columns stay for the caller to clear.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), childTexts(recordItem()));
}

// A file that cannot be opened is the program's one box, saying why: the toolkit's log,
// which would show a box of its own, hears nothing.
TEST_F(FlatInputAnalysisTest, AMissingFileIsOneBoxOfTheProgram)
{
    frame->Show();  // a hidden window is no parent for a message box
    const struct
    {
        const char* what;
        bool fixedWidth;
    } cases[] = {{"CSV", false}, {"fixed-width", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        settings = c.fixedWidth ? fixedWidthSettings("/nonexistent/input.txt", {1, 3})
                                : csvSettings("/nonexistent/input.txt", true);
        testing_support::ErrorCount log;
        ShownMessageBox box;
        bool result = true;
        wxTEST_DIALOG(result = run([&](FlatInputAnalysis& a) {
                          return c.fixedWidth ? a.analyzeFixedWidthInput("/nonexistent/input.txt")
                                              : a.analyzeCsvInput("/nonexistent/input.txt");
                      }),
                      CaptureMessageBox(box));
        EXPECT_FALSE(result);
        EXPECT_EQ("File error", box.caption);
        EXPECT_EQ("Cannot read input file\n\nThe input file \"/nonexistent/input.txt\" cannot be "
                  "read: No such file or directory.",
                  box.message);
        EXPECT_TRUE(box.style & wxICON_ERROR);
        EXPECT_EQ(frame, box.parent);
        EXPECT_EQ(0, log.errors) << "the toolkit's own box would show too";
        EXPECT_FALSE(tree->GetRootItem().IsOk());
    }
}

TEST_F(FlatInputAnalysisTest, InconsistentRowsWarnAndWidenTheTree)
{
    std::vector<ShownWarning> shown;
    bool result = false;
    wxTEST_DIALOG(result = analyzeCsv("a,b,c\n1,2,3\n1,2,3,4,5\n1,2\n", true),
                  AnswerWarning(shown), AnswerWarning(shown));
    ASSERT_TRUE(result);
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ("Inconsistent lines", shown[0].heading);
    EXPECT_EQ("Row 2 contains 5 values, while previous rows had 3 values.", shown[0].message);
    EXPECT_EQ("Row 3 contains 2 values, while previous rows had 5 values.", shown[1].message);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "Column4", "Column5"}),
              childTexts(recordItem()));
    const NodeData* record = nodeOf(recordItem());
    EXPECT_EQ(3, record->valueCount);
    EXPECT_EQ(3, column("b")->valueCount);
    EXPECT_EQ(2, column("c")->valueCount);
    EXPECT_EQ(1, column("Column4")->valueCount);
    EXPECT_NEAR(100.0 / 3, column("c")->getNullPercent(record), 1e-9);
    EXPECT_NEAR(200.0 / 3, column("Column5")->getNullPercent(record), 1e-9);
    EXPECT_FALSE(hideInconsistentLinesWarning());
}

TEST_F(FlatInputAnalysisTest, AddedColumnsNeverRepeatAHeaderName)
{
    // A header that already holds the name an added column would get.
    std::vector<ShownWarning> shown;
    bool result = false;
    wxTEST_DIALOG(result = analyzeCsv("a,Column4,Column3\n1,2,3,4,5\n", true),
                  AnswerWarning(shown));
    ASSERT_TRUE(result);
    EXPECT_EQ((std::vector<std::string>{"a", "Column4", "Column3", "Column4 #2", "Column5"}),
              childTexts(recordItem()));
    EXPECT_EQ("Column4 #2", column("Column4 #2")->name);
}

TEST_F(FlatInputAnalysisTest, DoNotShowAgainLastsForLaterAnalyses)
{
    std::vector<ShownWarning> shown;
    bool result = false;
    wxTEST_DIALOG(result = analyzeCsv("1,2\n1\n1,2,3\n1\n", false),
                  AnswerWarning(shown, true));
    ASSERT_TRUE(result);
    EXPECT_EQ(1u, shown.size());
    EXPECT_TRUE(hideInconsistentLinesWarning());
    EXPECT_EQ((std::vector<std::string>{"Column1", "Column2", "Column3"}),
              childTexts(recordItem()));

    // A second analysis of another file in the same run shows nothing either.
    tree->DeleteAllItems();
    EXPECT_TRUE(analyzeCsv("x\n1,2\n", false));
}

TEST_F(FlatInputAnalysisTest, CancelEndsWithFalseAndAPartialTree)
{
    std::string content = "a\n";
    for (int i = 0; i < 1000; ++i)
        content += std::to_string(i) + "\n";
    RecordingProgress progress(2);
    EXPECT_FALSE(analyzeCsv(content, true, "input.csv", &progress));
    EXPECT_EQ(2, progress.steps);
    // Seen within a few records, and what was read so far stays in the tree.
    const int32_t analysed = nodeOf(recordItem())->valueCount;
    EXPECT_GE(analysed, 2);
    EXPECT_LE(analysed, 1 + ScaledProgress::askEvery);
    EXPECT_EQ(analysed, column("a")->valueCount);
}

TEST_F(FlatInputAnalysisTest, ProgressFollowsTheFilePosition)
{
    std::string content = "v\n";
    for (int i = 0; i < 30000; ++i)
        content += std::to_string(i) + "\n";
    RecordingProgress progress;
    ASSERT_TRUE(analyzeCsv(content, true, "input.csv", &progress));
    EXPECT_EQ(ScaledProgress::units, progress.getTotal());
    // The whole file was read: the gauge got every unit, and no more; the sink was
    // asked often, but not for every record.
    EXPECT_EQ(ScaledProgress::units, progress.units);
    EXPECT_GE(progress.steps, 30000 / ScaledProgress::askEvery);
    EXPECT_LT(progress.steps, 30000);
}

TEST(ScaledProgressTest, PositionsBeyondThirtyTwoBitsFitTheGauge)
{
    const int64_t size = 6LL * 1024 * 1024 * 1024;  // 6 GiB
    RecordingProgress progress;
    ScaledProgress gauge(progress, size);
    EXPECT_EQ(ScaledProgress::units, progress.getTotal());
    int64_t last = 0;
    for (int64_t position : {int64_t(0), size / 10, int64_t(3) << 31, size / 2, size - 1,
                             size, size + 100})
    {
        SCOPED_TRACE(position);
        EXPECT_TRUE(gauge.moveTo(position));
        EXPECT_GE(progress.units, last);
        EXPECT_LE(progress.units, ScaledProgress::units);
        last = progress.units;
    }
    EXPECT_EQ(ScaledProgress::units, progress.units);
    // Half the file is half the gauge, and positions never move it backwards.
    RecordingProgress half;
    ScaledProgress halfGauge(half, size);
    halfGauge.moveTo(size / 2);
    EXPECT_EQ(ScaledProgress::units / 2, half.units);
    halfGauge.moveTo(size / 4);
    EXPECT_EQ(ScaledProgress::units / 2, half.units);
    // While the gauge does not move the sink is still asked now and then, so a Cancel
    // is seen within a few records.
    RecordingProgress cancelling(3);
    ScaledProgress slowGauge(cancelling, int64_t(1) << 50);
    int calls = 0;
    while (calls < 100000 && slowGauge.moveTo(++calls))
    {
    }
    EXPECT_LE(calls, 3 * ScaledProgress::askEvery);
    EXPECT_FALSE(slowGauge.moveTo(calls + 1));
    // An empty file leaves the gauge at its start.
    RecordingProgress empty;
    ScaledProgress emptyGauge(empty, 0);
    EXPECT_TRUE(emptyGauge.moveTo(10));
    EXPECT_EQ(0, empty.units);
}

TEST_F(FlatInputAnalysisTest, FixedWidthUsesMarkersOffsetAndNames)
{
    // Two bytes to skip, then a header record and two data records of 8 characters.
    path = writeFile("##CODENAME0001abcd0002efgh", "fixed.txt");
    settings = fixedWidthSettings(path, {0, 4});
    settings.setSetting("first_record_offset", "2");
    settings.setSetting("fixed_record_lenght", "1");
    settings.setSetting("flat_rec_len", "8");
    settings.setSetting("flat_colnames_first_line", "1");
    ASSERT_TRUE(run([&](FlatInputAnalysis& a) { return a.analyzeFixedWidthInput("/elsewhere/fixed.txt"); }));
    EXPECT_EQ("fixed", tree->GetItemText(recordItem()));
    // The marker at 0 gives an empty first field: a made-up name.
    EXPECT_EQ((std::vector<std::string>{"Column1", "CODE", "NAME"}), childTexts(recordItem()));
    EXPECT_EQ(2, nodeOf(recordItem())->valueCount);
    // Codes written with leading zeros are text: a number would drop the zeros.
    EXPECT_EQ("varchar(4)", column("CODE")->getSqlType(false));
    EXPECT_EQ("varchar(4)", column("NAME")->getSqlType(false));
}

// A field of 20 places holds what is left of it once trimmed: its padding takes no room
// in the column proposed for it, unless the field keeps its blanks.
TEST_F(FlatInputAnalysisTest, AFixedWidthFieldIsAsLongAsWhatItStores)
{
    for (const char* trim : {"1", "0"})
    {
        SCOPED_TRACE(trim);
        tree->DeleteAllItems();
        path = writeFile("NAME                CITY\n"
                         "abc                 Rome\n"
                         "  de                Oslo\n",
                         "padded.txt");
        settings = fixedWidthSettings(path, {0, 20});
        settings.setSetting("flat_colnames_first_line", "1");
        settings.setSetting("trim", trim);
        ASSERT_TRUE(run([&](FlatInputAnalysis& a) { return a.analyzeFixedWidthInput(path); }));
        EXPECT_EQ(trim == std::string("1") ? "varchar(3)" : "varchar(20)",
                  column("NAME")->getSqlType(true));
        EXPECT_EQ("varchar(4)", column("CITY")->getSqlType(true));
    }
}

TEST_F(FlatInputAnalysisTest, MissingDefaultSettingIsAnError)
{
    path = writeFile("a\n1\n", "input.csv");
    settings = csvSettings(path, true);
    ProjectSettings incomplete;
    for (const auto& kv : settings)
        if (kv.first != "decsep")
            incomplete.setSetting(kv.first, kv.second);
    settings = incomplete;
    EXPECT_THROW(run([&](FlatInputAnalysis& a) { return a.analyzeCsvInput(wxString::FromUTF8(path)); }),
                 FRError);
}

namespace
{
// 1,200 records of a date and an amount, each different, the amount before a blank.
std::string manyDatesAndAmounts()
{
    std::string content = "D,A\n";
    for (int i = 0; i < 1200; ++i)
        content += wxString::Format("20%02d/%02d/%02d,%d.25 \n", i / 12 % 100, i % 12 + 1,
                                    i % 28 + 1, 1000 + i)
                       .utf8_string();
    return content;
}
} // namespace

// The options a loaded project keeps for a column are the ones its values are analysed
// with: nothing has to be read again for them. A stored node of another record, or of
// no column, gives nothing.
TEST_F(FlatInputAnalysisTest, AColumnIsAnalysedWithTheOptionsItsProjectStores)
{
    const std::string project = writeFile(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><wizard/>"
        "<node name=\"input\" type=\"0\">"
        "<node name=\"D\" type=\"0\"><dateFormat>%Y/%m/%d</dateFormat><trim>0</trim></node>"
        "<node name=\"GONE\" type=\"0\"><trim>0</trim></node></node>"
        "<node name=\"other\" type=\"0\"><node name=\"A\" type=\"0\"><trim>0</trim></node>"
        "</node></root>",
        "stored.dip");
    StoredFieldOptions stored;
    ASSERT_TRUE(readStoredFieldOptions(wxString::FromUTF8(project), stored));
    path = writeFile(manyDatesAndAmounts(), "input.csv");
    settings = csvSettings(path, true);
    ASSERT_TRUE(run([&](FlatInputAnalysis& analysis) {
        analysis.setStoredFields(&stored);
        return analysis.analyzeCsvInput(wxString::FromUTF8(path));
    }));
    const NodeData* date = column("D");
    EXPECT_EQ("%Y/%m/%d", date->dateFormat);
    EXPECT_FALSE(date->trim);
    EXPECT_FALSE(date->needsValuesAgain());
    EXPECT_EQ("date", date->getSqlType(true));
    // The amount keeps the project's defaults: trim on reads its numbers.
    EXPECT_TRUE(column("A")->trim);
    EXPECT_EQ("decimal(18,2)", column("A")->getSqlType(true));
}

// A column of more values than it keeps, given options that read them otherwise, is
// analysed again from the file under the analysis's progress window; cancelled, it keeps
// what it had.
TEST_F(FlatInputAnalysisTest, AColumnIsAnalysedAgainFromTheFileUnlessCancelled)
{
    ASSERT_TRUE(analyzeCsv(manyDatesAndAmounts(), true));
    NodeData* amount = column("A");
    amount->dbName = "AMOUNT";
    amount->trim = false;
    ASSERT_TRUE(amount->needsValuesAgain());
    EXPECT_EQ("varchar(8)", amount->getSqlType(true));

    RecordingProgress cancelling(1);
    EXPECT_FALSE(run([&](FlatInputAnalysis& analysis) {
        return analysis.analyseColumnAgain(1, *amount);
    }, &cancelling));
    EXPECT_TRUE(amount->needsValuesAgain());
    EXPECT_EQ(1200, amount->valueCount);

    EXPECT_TRUE(run([&](FlatInputAnalysis& analysis) {
        return analysis.analyseColumnAgain(1, *amount);
    }));
    EXPECT_EQ("Loading and Analyzing input file", progressTitle);
    EXPECT_FALSE(amount->needsValuesAgain());
    EXPECT_EQ("varchar(8)", amount->getSqlType(true)) << "a blank after a number, kept";
    EXPECT_EQ(1200, amount->valueCount);
    EXPECT_EQ("AMOUNT", amount->dbName);
    EXPECT_FALSE(amount->trim);

    amount->trim = true;
    EXPECT_TRUE(amount->needsValuesAgain());
    EXPECT_TRUE(run([&](FlatInputAnalysis& analysis) {
        return analysis.analyseColumnAgain(1, *amount);
    }));
    EXPECT_EQ("decimal(18,2)", amount->getSqlType(true));
    EXPECT_EQ(1200, amount->valueCount);
}
