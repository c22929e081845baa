// The SQL statement dialog: its editor's lexer and options, Remove quotes, and Execute
// with the connection character set.
#include "AppDatabase.h"
#include "MessageBoxCapture.h"
#include "SqlDialogExpectation.h"

#include <wx/frame.h>
#include <wx/stc/stc.h>

namespace
{
// Each test gets a fresh parent frame for its dialogs, deleted after the test; dialogs built on
// the stack inside a test are destroyed before TearDown runs.
class SqlDialogTest : public testing::Test
{
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "sql"); }
    void TearDown() override { delete frame; }

    // Shows a dialog with sql through the given script; the modal result.
    int show(const wxString& sql, ShownSql& shown, std::vector<ExpectSqlDialog::Step> steps)
    {
        SqlDialog dialog(frame, "Run a query");
        dialog.setSql(sql);
        int result = 0;
        // wxTEST_DIALOG answers ShowModal with ExpectSqlDialog, which returns OK at the first step
        // whose Execute succeeds. With an empty script it returns Cancel without pressing Execute,
        // which CancelRunsNothing relies on.
        wxTEST_DIALOG(result = dialog.ShowModal(), ExpectSqlDialog(shown, std::move(steps)));
        return result;
    }

    wxFrame* frame = nullptr;
};
} // namespace

TEST_F(SqlDialogTest, EditorIsAnSqlEditorWithBlanksForTabs)
{
    SqlDialog dialog(frame, "Run a query");
    wxStyledTextCtrl* editor = dialog.getEditor();
    EXPECT_EQ(wxSTC_LEX_SQL, editor->GetLexer());
    EXPECT_FALSE(editor->GetUseTabs());
    EXPECT_EQ(4, editor->GetIndent());
    EXPECT_TRUE(editor->GetTabIndents());
    EXPECT_TRUE(editor->GetBackSpaceUnIndents());
    EXPECT_EQ(0, editor->GetMarginWidth(0));
    EXPECT_EQ(wxColour(0, 0, 127), editor->StyleGetForeground(5));
    EXPECT_TRUE(editor->StyleGetBold(5));
    EXPECT_GE(editor->GetMinSize().x, 350);

    // Keywords are coloured whatever their case.
    dialog.setSql("SELECT x FROM t");
    // Styling is applied lazily, so the whole text is coloured now; otherwise GetStyleAt could
    // still report the default style. Position 0 is the S of SELECT and position 7 is the x.
    editor->Colourise(0, -1);
    EXPECT_EQ(5, editor->GetStyleAt(0));
    EXPECT_EQ(11, editor->GetStyleAt(7));
}

TEST_F(SqlDialogTest, RemoveQuotesRemovesEveryDoubleQuote)
{
    SqlDialog dialog(frame, "Add new table");
    // The double quote inside the single-quoted literal 'x"y' is removed too, giving 'xy'; quotes
    // are stripped regardless of where they stand.
    dialog.setSql("CREATE TABLE \"T\" (\"A\" varchar(5) default 'x\"y')");
    wxCommandEvent click(wxEVT_BUTTON);
    dialog.OnRemoveQuotes(click);
    EXPECT_EQ("CREATE TABLE T (A varchar(5) default 'xy')", dialog.getSql());
}

TEST_F(SqlDialogTest, ExecuteCommitsAndEndsWithOk)
{
    AppDatabase db({"create table T (A integer)"});
    ShownSql shown;
    EXPECT_EQ(wxID_OK, show("insert into T values (7)", shown, {ExpectSqlDialog::keep()}));
    EXPECT_EQ("insert into T values (7)", shown.statement);
    EXPECT_EQ("7", db.text("select cast(A as varchar(20)) from T"));
    // After a successful Execute the application's connection holds no open transaction.
    EXPECT_FALSE(DatabaseConnection::getInstance().getTransaction())
        << "the statement used a transaction of its own";
}

TEST_F(SqlDialogTest, ASyntaxErrorShowsOneBoxAndKeepsTheTextForAnotherTry)
{
    AppDatabase db({"create table T (A integer)"});
    ShownSql shown;
    ShownMessageBox error;
    SqlDialog dialog(frame, "Run a query");
    dialog.setSql("insert into T valuez (1)");
    int result = 0;
    // This second step runs only after the first Execute, with the text unchanged, has failed; it
    // then replaces the text with valid SQL, so the second Execute succeeds.
    auto fix = [](SqlDialog& d) {
        EXPECT_EQ("insert into T valuez (1)", d.getSql()) << "the text stays as typed";
        d.setSql("insert into T values (1)");
    };
    // The error box is shown during the first Execute inside the dialog, so its capture is listed
    // after the dialog's expectation. The result is one failure, one caption and one inserted row.
    wxTEST_DIALOG(result = dialog.ShowModal(),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::keep(), fix}),
                  CaptureMessageBox(error));
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ(1, shown.executeFailures);
    EXPECT_EQ("Database error", error.caption);
    EXPECT_EQ("1", db.text("select cast(count(*) as varchar(20)) from T"));
}

TEST_F(SqlDialogTest, CancelRunsNothing)
{
    AppDatabase db({"create table T (A integer)"});
    ShownSql shown;
    EXPECT_EQ(wxID_CANCEL, show("insert into T values (1)", shown, {}));
    EXPECT_EQ("0", db.text("select cast(count(*) as varchar(20)) from T"));
}

// The statement reaches the engine in the connection character set: string literals
// are stored as typed, and a character the set cannot carry runs nothing.
TEST_F(SqlDialogTest, StatementTextFollowsTheConnectionCharacterSet)
{
    // Each character set gets its own database with one row to update.
    for (const char* charset : {"WIN1252", "ISO8859_1", "UTF8"})
    {
        SCOPED_TRACE(charset);
        AppDatabase db({"create table T (ID integer, NAME varchar(20))",
                        "insert into T values (1, 'x')"},
                       charset);
        ShownSql shown;
        EXPECT_EQ(wxID_OK, show(wxString::FromUTF8("UPDATE T SET NAME = 'M\xC3\xBCller' WHERE ID = 1"),
                                shown, {ExpectSqlDialog::keep()}));
        // The name is six characters in every set, although the ü takes two bytes in UTF-8 and one
        // byte in the single-byte sets. That is also why the expected read-back bytes differ for
        // UTF8.
        EXPECT_EQ("6", db.text("select cast(char_length(NAME) as varchar(20)) from T"));
        // Read back in the same character set over the test's own connection.
        EXPECT_EQ(std::string(charset) == "UTF8" ? "M\xC3\xBCller" : "M\xFCller",
                  db.text("select NAME from T"));
    }
    AppDatabase db({"create table T (NAME varchar(20))"}, "WIN1252");
    ShownSql shown;
    ShownMessageBox error;
    SqlDialog dialog(frame, "Run a query");
    // WIN1252 cannot carry this character, so the single Execute fails, the script runs out and
    // the dialog returns Cancel with no row stored.
    dialog.setSql(wxString::FromUTF8("insert into T values ('\xE4\xB8\xAD')"));
    int result = 0;
    wxTEST_DIALOG(result = dialog.ShowModal(), ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}),
                  CaptureMessageBox(error));
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_EQ("Database error", error.caption);
    EXPECT_EQ("0", db.text("select cast(count(*) as varchar(20)) from T"));
}
