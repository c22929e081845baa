// The check before a run names a character column only when it is shorter than the
// longest value as the run stores it: trimmed where the field trims, counted as the
// engine counts it for that column through the connection. Each case is put to the real
// engine at the boundary: the column the check lets pass takes every value whole, for
// the import and for the comparer, and the column one shorter, which it names, does not.
#include "../model/InputTreeFixture.h"
#include "../wizard/WizardDriver.h"
#include "MappingFixture.h"
#include "ScriptedPrompt.h"

#include "app/CommandIds.h"
#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "engine/RecordPrompt.h"
#include "toolkit/AdvancedMessageDialog.h"

#include <string>
#include <vector>

namespace
{
class TruncationCheckTest : public MappingFixture
{
protected:
    // The first node of the tree whose children are values: the record node.
    wxTreeItemId recordItem(const wxTreeItemId& item)
    {
        for (const wxTreeItemId& child : childrenOf(item))
        {
            if (!tree->ItemHasChildren(child))
                return item;
            const wxTreeItemId found = recordItem(child);
            if (found.IsOk())
                return found;
        }
        return wxTreeItemId();
    }

    // The record node mapped to table, its first value to the key ID, its second to V.
    void mapTo(const wxString& table)
    {
        const wxTreeItemId record = recordItem(tree->GetRootItem());
        ASSERT_TRUE(record.IsOk());
        const std::vector<wxTreeItemId> values = childrenOf(record);
        ASSERT_EQ(2u, values.size());
        map(record, table);
        map(values[0], "ID", true);
        map(values[1], "V");
    }

    std::vector<std::string> storedRows(const std::string& table)
    {
        return database->rows("select ID || '|' || V from " + table + " order by ID");
    }
};

enum class Kind
{
    csv,
    fixedWidth,
    xml
};

// A file of records of a key and a value V, in the kind's layout.
std::string writeRecords(Kind kind, const std::vector<std::string>& values)
{
    std::string text;
    if (kind == Kind::xml)
        text = "<rows>";
    else if (kind == Kind::csv)
        text = "ID,V\n";
    for (size_t i = 0; i < values.size(); ++i)
    {
        const std::string id = std::to_string(i + 1);
        if (kind == Kind::xml)
            text += "<row><id>" + id + "</id><v>" + values[i] + "</v></row>";
        else if (kind == Kind::csv)
            text += id + "," + values[i] + "\n";
        else
            text += " " + id + values[i] + "\n";  // the value's field starts at 2
    }
    if (kind == Kind::xml)
        text += "</rows>";
    return input_tree_test::writeFile(text, kind == Kind::xml ? "rows.xml" : "rows.txt");
}
} // namespace

TEST_F(TruncationCheckTest, AColumnIsNamedOnlyWhenTooShortForWhatTheRunStores)
{
    const std::string umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC";  // three characters, six bytes
    struct Case
    {
        const char* title;
        Kind kind;
        std::vector<std::string> values;
        bool trim;
        const char* charset;            // the database's
        const char* connectionCharset;
        const char* columnCharset;      // empty: the database's
        int holds;                      // the shortest column that takes every value
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"CSV, blanks at the ends, trimmed", Kind::csv, {"  abc  ", "de", "   fghij"}, true,
         "UTF8", "UTF8", "", 5, {"1|abc", "2|de", "3|fghij"}},
        {"fixed width, padded field, trimmed", Kind::fixedWidth, {"abc       ", "fghij     "},
         true, "UTF8", "UTF8", "", 5, {"1|abc", "2|fghij"}},
        {"XML, text with blanks and line breaks, trimmed", Kind::xml,
         {"  abc  ", "\n   fghij\n  "}, true, "UTF8", "UTF8", "", 5, {"1|abc", "2|fghij"}},
        // Kept, the blanks count: one column shorter loses a trailing blank unasked.
        {"CSV, blanks kept", Kind::csv, {"  abc  ", "fghij   "}, false, "UTF8", "UTF8", "", 8,
         {"1|  abc  ", "2|fghij   "}},
        {"fixed width, padding kept", Kind::fixedWidth, {"abc       ", "fghij     "}, false,
         "UTF8", "UTF8", "", 10, {"1|abc       ", "2|fghij     "}},
        // Where the column counts bytes, those the connection sends.
        {"NONE database, UTF8 connection", Kind::csv, {umlauts, "ab"}, true, "NONE", "UTF8", "",
         6, {"1|" + umlauts, "2|ab"}},
        {"NONE database, NONE connection", Kind::csv, {umlauts, "ab"}, true, "NONE", "NONE", "",
         6, {"1|" + umlauts, "2|ab"}},
        // Three characters, but six bytes for the column.
        {"NONE column of a UTF8 database", Kind::csv, {umlauts, "ab"}, true, "UTF8", "UTF8",
         "NONE", 6, {"1|" + umlauts, "2|ab"}},
        {"NONE database, WIN1252 connection", Kind::csv, {"  " + umlauts + " ", "ab"}, true,
         "NONE", "WIN1252", "", 3, {"1|\xE4\xF6\xFC", "2|ab"}},
        {"UTF8 database, WIN1252 connection", Kind::csv, {"  " + umlauts + " ", "ab"}, true,
         "UTF8", "WIN1252", "", 3, {"1|" + umlauts, "2|ab"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::string charset;
        if (*c.columnCharset)
            charset = std::string(" character set ") + c.columnCharset;
        const auto table = [&](const char* name, int length) {
            return std::string("create table ") + name + " (ID integer not null primary key, V varchar("
                   + std::to_string(length) + ")" + charset + ")";
        };
        connect({table("T", c.holds), table("S", c.holds - 1)}, c.charset, c.connectionCharset);
        const std::string input = writeRecords(c.kind, c.values);
        ProjectSettings settings = c.kind == Kind::xml ? input_tree_test::xmlSettings(input)
                                   : c.kind == Kind::csv ? input_tree_test::csvSettings(input, true)
                                                         : input_tree_test::fixedWidthSettings(input, {2});
        settings.setSetting("trim", c.trim ? "1" : "0");
        settings.setSetting("case", "0");
        frame->getSettings() = settings;
        tree->DeleteAllItems();
        const wxString path = wxString::FromUTF8(input);
        ASSERT_TRUE(c.kind == Kind::xml   ? frame->analyzeXmlInput(path)
                    : c.kind == Kind::csv ? frame->analyzeCsvInput(path)
                                          : frame->analyzeFixedWidthInput(path));
        frame->labelInputItems(tree->GetRootItem());

        mapTo("T");
        EXPECT_EQ("", frame->checkMappings(tree->GetRootItem(), wxTreeItemId()));
        importQuietly();
        EXPECT_EQ(c.stored, storedRows("T"));
        EXPECT_EQ(identical(int(c.values.size())), compareLegend());

        // One shorter: named, and the run does not store the file as it says.
        mapTo("S");
        EXPECT_EQ("S.V\r\n", frame->checkMappings(tree->GetRootItem(), wxTreeItemId()));
        ScriptedPrompt prompt;
        ScopedRecordPrompt use(prompt);
        runQuickInsert();
        EXPECT_NE(c.stored, storedRows("S"));
        database.reset();
    }
}

// A user's way with a file whose text has blanks at its ends: the wizard, the table that
// "[create new...]" makes from it, then "Run data import" in the window: the run options
// come without a warning first, and the import stores every value. A column really too
// short for a value is still named.
TEST_F(TruncationCheckTest, TheTableMadeFromTheFileIsNeverNamed)
{
    connect({"create table SHORT (ID integer not null primary key, NAME varchar(4))"});
    const std::string input =
        input_tree_test::writeFile("ID,NAME\n1,  abc  \n2,de\n3,   fghij\n", "pad.csv");
    WizardDriver drive;
    drive.onPage([&](wxWizardPage*) { drive.wizard()->getCreateRadio()->SetValue(true); });
    drive.next();  // a new project
    drive.onPage([&](wxWizardPage*) {
        drive.set("server", "");
        drive.set("database_path", wxString::FromUTF8(database->tdb.path()));
        drive.set("password", "masterkey");
    });
    drive.next();
    drive.onPage([&](wxWizardPage*) {
        drive.set("formatCSV", "1");
        drive.set("input_file", wxString::FromUTF8(input));
    });
    drive.next();
    drive.onPage([&](wxWizardPage*) {
        drive.set("delimcomma", "1");
        drive.set("firstlinecolnames", "1");
    });
    drive.next();
    drive.next();
    drive.finish();
    drive.during([&] { frame->startProject(false); });
    for (const ShownMessageBox& box : drive.boxes)
        ADD_FAILURE() << box.caption.utf8_string() << ": " << box.message.utf8_string();
    ASSERT_TRUE(drive.boxes.empty());
    ASSERT_EQ("1", frame->getSettings().getSetting("trim"));

    const wxTreeItemId record = childrenOf(tree->GetRootItem()).at(0);
    select(record);
    ShownSql shown;
    wxTEST_DIALOG(pick("Firebird table", "[create new...]"), PickKeyColumns({0}),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
    EXPECT_NE(wxNOT_FOUND, shown.statement.Find("\"NAME\" varchar(5) NOT NULL")) << shown.statement;
    ASSERT_EQ("PAD", cell("Firebird table"));

    // The real run dialogs: a warning before the options would be a dialog the test does
    // not expect.
    frame->setRunDialogs(nullptr);
    wxCommandEvent run(wxEVT_MENU, ID_RUN_DATA_IMPORT);
    ShownMessageBox committed;
    wxTEST_DIALOG(frame->OnRunDataImport(run), Drive<ImportOptionsDialog>([](ImportOptionsDialog* d) {
                      d->quickImportRadio->SetValue(true);
                      d->insertCheck->SetValue(true);
                      d->updateCheck->SetValue(false);
                      return wxID_OK;
                  }),
                  CaptureMessageBox(committed, wxID_YES));
    EXPECT_EQ("Import complete", committed.caption);
    EXPECT_EQ((std::vector<std::string>{"1|abc", "2|de", "3|fghij"}),
              database->rows("select ID || '|' || NAME from PAD order by ID"));
    // A comparison as well: no warning, and the comparer finds every record identical.
    std::vector<wxString> legend;
    wxTEST_DIALOG(frame->OnRunDataImport(run), Drive<ImportOptionsDialog>([](ImportOptionsDialog* d) {
                      d->compareRadio->SetValue(true);
                      d->quickImportRadio->SetValue(false);
                      d->identicalCheck->SetValue(true);
                      return wxID_OK;
                  }),
                  Drive<CompareDialog>([&](CompareDialog* d) {
                      if (auto* panel = dynamic_cast<ComparePanel*>(d->getNotebook()->GetPage(0)))
                          legend = panel->legendTexts();
                      return wxID_OK;
                  }));
    ASSERT_LT(1u, legend.size());
    EXPECT_EQ("Identical (3)", legend[1]);

    // The control: mapped to a VARCHAR(4), the column is named, and Stop runs nothing.
    map(record, "SHORT");
    map(childrenOf(record).at(0), "ID", true);
    map(childrenOf(record).at(1), "NAME");
    wxString warning;
    wxTEST_DIALOG(frame->OnRunDataImport(run), Drive<AdvancedMessageDialog>([&](AdvancedMessageDialog* d) {
                      warning = d->getText();
                      return wxCANCEL;
                  }));
    EXPECT_NE(wxNOT_FOUND, warning.Find("Possible truncated data")) << warning;
    EXPECT_NE(wxNOT_FOUND, warning.Find("\nSHORT.NAME\r\n")) << warning;
    EXPECT_EQ("0", database->text("select cast(count(*) as varchar(5)) from SHORT"));
}
