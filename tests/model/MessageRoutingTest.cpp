// What the analysis, the readers and the project's settings tell the user goes to the
// installed MessageHandler and opens no window of its own (an unexpected window fails
// the test): so the unattended run can send it elsewhere.
#include "InputTreeFixture.h"
#include "RecordingMessages.h"

#include "model/FlatInputAnalysis.h"
#include "model/ProjectReaders.h"
#include "model/XmlInputAnalysis.h"

#include <wx/xml/xml.h>

using namespace input_tree_test;
using Severity = MessageHandler::Severity;

namespace
{
// A fixture that clears the inconsistent-lines flag after each test: the flag lives outside the
// fixture, and a test that silences the warning leaves it set, which would otherwise carry into
// later tests.
class MessageRoutingTest : public InputTreeTest
{
protected:
    void TearDown() override
    {
        hideInconsistentLinesWarning() = false;
        InputTreeTest::TearDown();
    }

    // Analyses a CSV file without progress windows: the analysis opens none by itself.
    bool analyzeCsv(const std::string& bytes)
    {
        const std::string path = writeFile(bytes, "input.csv");
        // Kept in the member rather than a local, so a test can go on to change these settings
        // after the analysis.
        settings = csvSettings(path, false);
        FlatInputAnalysis analysis(*tree, settings, frame);
        return analysis.analyzeCsvInput(wxString::FromUTF8(path));
    }

    // Collects each message routed while a ScopedMessageHandler has it installed.
    RecordingMessages said;
    ProjectSettings settings;
};
} // namespace

TEST_F(MessageRoutingTest, XmlAnalysisFailures)
{
    ScopedMessageHandler use(said);
    wxXmlDocument document;
    settings = xmlSettings(testing_support::scratchDir() + "/no such file.xml");
    {
        XmlInputAnalysis analysis(*tree, settings, frame);
        // A missing file gives the first message: a file error whose parent is the fixture's
        // frame.
        EXPECT_FALSE(analysis.analyzeXmlInput(settings.getSetting("input_file"), document));
    }
    // The closing tag names a while b is still open, so the parser fails with a mismatched tag.
    const std::string broken = writeFile("<a><b></a>", "broken.xml");
    settings = xmlSettings(broken);
    {
        XmlInputAnalysis analysis(*tree, settings, frame);
        EXPECT_FALSE(analysis.analyzeXmlInput(wxString::FromUTF8(broken), document));
    }
    // Exactly one message per failed analysis, and no others.
    ASSERT_EQ(2u, said.messages.size());
    EXPECT_EQ(Severity::error, said.messages[0].severity);
    EXPECT_EQ("File error", said.messages[0].caption);
    EXPECT_TRUE(said.messages[0].message.StartsWith("Cannot read input file\n\n"));
    EXPECT_EQ(frame, said.messages[0].parent);
    EXPECT_EQ("XML error", said.messages[1].caption);
    EXPECT_EQ("Document could not be loaded.\nMaybe XML syntax is invalid or file uses a "
              "different character set?\n\nThe XML file \""
                  + wxString::FromUTF8(broken)
                  + "\" cannot be read: mismatched tag at line 1, column 9.",
              said.messages[1].message);
}

TEST_F(MessageRoutingTest, InconsistentRowsUntilTheUserSilencesThem)
{
    ScopedMessageHandler use(said);
    // The header gives 2 values; the rows that follow have 1, 3 and 1 values, so three warnings,
    // each counting rows from the header as row 1.
    ASSERT_TRUE(analyzeCsv("a,b\n1\n1,2,3\n4\n"));
    ASSERT_EQ(3u, said.messages.size()) << "one per inconsistent row";
    EXPECT_TRUE(said.messages[0].dismissible);
    EXPECT_EQ("Inconsistent lines", said.messages[0].caption);
    EXPECT_EQ("Row 2 contains 1 values, while previous rows had 2 values.",
              said.messages[0].message);
    EXPECT_EQ("Row 3 contains 3 values, while previous rows had 2 values.",
              said.messages[1].message);

    // Empty the tree so the second analysis starts from the same empty tree as the first.
    tree->DeleteAllItems();
    RecordingMessages silencing(true);
    ScopedMessageHandler useSilencing(silencing);
    ASSERT_TRUE(analyzeCsv("a,b\n1\n1,2,3\n"));
    // Two rows differ from the header, but only the first reaches this handler before the flag is
    // set.
    EXPECT_EQ(1u, silencing.messages.size()) << "silenced after the first";
    EXPECT_TRUE(hideInconsistentLinesWarning());
}

TEST_F(MessageRoutingTest, ReaderAndSettingsWarnings)
{
    ScopedMessageHandler use(said);
    // An empty file, then bytes that are not UTF-8 after a good first record.
    EXPECT_FALSE(analyzeCsv(""));
    tree->DeleteAllItems();
    // "a,b\n" takes 4 bytes, so the first bad byte 0xFF is at offset 4; the analysis still
    // succeeds on the good first record.
    EXPECT_TRUE(analyzeCsv("a,b\n\xff\xfe,x\n"));
    settings.setSetting("marker_1", "3");
    // "three" is no number: only 3 is kept as a marker, and the failed conversion is the third
    // message, an error.
    settings.setSetting("marker_2", "three");
    EXPECT_EQ((std::set<int32_t>{3}), settings.fixedWidthMarkers());

    ASSERT_EQ(3u, said.messages.size());
    EXPECT_EQ(Severity::warning, said.messages[0].severity);
    EXPECT_EQ("Cannot load first line from input file.", said.messages[0].message);
    EXPECT_EQ("Warning", said.messages[1].caption);
    EXPECT_TRUE(said.messages[1].message.StartsWith("Failed to convert data at offset 4."))
        << said.messages[1].message;
    EXPECT_EQ(Severity::error, said.messages[2].severity);
    EXPECT_EQ("Error", said.messages[2].caption);
    EXPECT_EQ("Cannot convert numeric value for marker", said.messages[2].message);
}
