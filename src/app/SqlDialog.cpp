/*
 * Shows a dialog in which the user types one SQL statement in an editor that colours SQL keywords,
 * and runs it on the connection returned by DatabaseConnection::getInstance. The constructor
 * builds the layout and sets up the editor through setupEditor. Execute turns the text into the
 * connection character set and passes it on, closing the dialog with wxID_OK only when
 * executeStatement reports success; otherwise the dialog stays open. Remove quotes strips every
 * double quote from the text, and setSql and getSql let callers fill and read the editor.
 */
#include "app/SqlDialog.h"

#include <string>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include "database/ConnectionText.h"
#include "database/DatabaseConnection.h"
#include "toolkit/MessageBox.h"

namespace
{
// The SQL lexer's keyword set: lower case, each word followed by a blank (the lexer
// matches keywords whatever their case).
const wchar_t* const sqlKeywords =
    L"abs action active add admin after all alter and any as asc ascending at auto autoddl "
    L"avg based basename base_name before begin between bigint bit_length blob blobedit "
    L"boolean both break buffer by cache cascade case cast char character character_length "
    L"char_length check check_point_len check_point_length close coalesce collate collation "
    L"column comment commit committed compiletime computed conditional connect constraint "
    L"containing continue count create cross cstring current current_connection current_date "
    L"current_role current_time current_timestamp current_transaction current_user cursor "
    L"database date day db_key debug dec decimal declare default delete deleting desc "
    L"descending describe descriptor disconnect display distinct do domain double drop echo "
    L"edit else end entry_point escape event exception execute exists exit extern external "
    L"extract false fetch file filter first float for foreign found free_it from full "
    L"function gdscode generator gen_id global goto grant group group_commit_ "
    L"group_commit_wait having help hour if iif immediate in inactive index indicator init "
    L"inner input input_type insert inserting int integer into is isolation isql join key "
    L"last lc_messages lc_type leading leave left length lev level like lock logfile "
    L"log_buffer_size log_buf_size long lower manual max maximum maximum_segment max_segment "
    L"merge message min minimum minute module_name month names national natural nchar no "
    L"noauto not null nullif nulls numeric num_log_buffers num_log_bufs octet_length of on "
    L"only open option or order outer output output_type overflow page pagelength pages "
    L"page_size parameter password percent plan position post_event precision prepare "
    L"preserve primary privileges procedure protected public quit raw_partitions read real "
    L"record_version recreate references release reserv reserving restrict retain return "
    L"returning_values returns revoke right role rollback rows row_count runtime savepoint "
    L"schema second segment select sequence set shadow shared shell show singular size skip "
    L"smallint snapshot some sort sqlcode sqlerror sqlwarning stability starting starts "
    L"statement static statistics substring sub_type sum suspend table temporary term "
    L"terminator then ties time timestamp to trailing transaction translate translation "
    L"trigger trim true type uncommitted union unique unknown update updating upper user "
    L"using value values varchar variable varying version view wait wait_time weekday when "
    L"whenever where while with work write year yearday ";

// Word characters: a double-quoted identifier with its quotes is one word.
const char* const wordCharacters =
    "_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\"$";
} // namespace

SqlDialog::SqlDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog")
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                        "panel");
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* contentSizer = new wxBoxSizer(wxVERTICAL);

    promptText = new wxStaticText(panel, wxID_ANY, _("SQL Statement (DDL or DML)"),
                                  wxDefaultPosition, wxDefaultSize, 0, "staticText");
    contentSizer->Add(promptText, 0, wxALL, 5);

    // wxWANTS_CHARS lets the editor take Tab and Enter as text instead of the dialog using them to
    // move focus or press a button.
    editor = new wxStyledTextCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_SUNKEN | wxWANTS_CHARS);
    // The editor is added with proportion 0, so its height stays at this minimum of 250 pixels,
    // while wxEXPAND lets it widen with the dialog.
    editor->SetMinSize(wxSize(350, 250));
    // Must follow the editor's creation and come before Fit, so the sizers measure the editor as
    // it is configured.
    setupEditor();
    contentSizer->Add(editor, 0, wxEXPAND | wxALL, 5);

    auto* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    removeQuotesButton = new wxButton(panel, wxID_ANY, _("&Remove quotes"), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, "button");
    executeButton = new wxButton(panel, wxID_ANY, _("&Execute"), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, "button");
    // The wxID_CANCEL id lets the dialog's default handling end the modal loop, so this button
    // needs no handler of its own.
    cancelButton = new wxButton(panel, wxID_CANCEL, _("&Cancel"), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "button");
    buttonSizer->Add(removeQuotesButton, 0, wxALL, 5);
    // The stretching spacer pushes Execute and Cancel to the right edge and keeps Remove quotes on
    // the left.
    buttonSizer->Add(0, 0, 1);
    buttonSizer->Add(executeButton, 0, wxALL, 5);
    buttonSizer->Add(cancelButton, 0, wxALL, 5);

    // Proportion 1 hands any extra height to the button row rather than to the editor.
    contentSizer->Add(buttonSizer, 1, wxEXPAND, 0);
    panelSizer->Add(contentSizer, 1, wxEXPAND | wxALL, 10);
    panel->SetSizer(panelSizer);
    panel->Layout();
    // Fitting the panel first and then the dialog makes the dialog open at the smallest size its
    // contents need.
    panelSizer->Fit(panel);
    dialogSizer->Add(panel, 1, wxEXPAND, 0);
    SetSizer(dialogSizer);
    Layout();
    dialogSizer->Fit(this);

    editor->SetFocus();

    executeButton->Bind(wxEVT_BUTTON, &SqlDialog::OnExecute, this);
    removeQuotesButton->Bind(wxEVT_BUTTON, &SqlDialog::OnRemoveQuotes, this);
}

SqlDialog::~SqlDialog() = default;

void SqlDialog::setupEditor()
{
    // StyleClearAll copies the default style into every style, so it has to run before the loop
    // below or it would wipe the colours that the loop sets.
    editor->StyleClearAll();
    struct Style
    {
        int style;
        unsigned char r, g, b;
        bool bold, italic;
    };
    // Each row gives a style number of the SQL lexer, its foreground colour as red, green and
    // blue, and whether it is bold or italic.
    static const Style styles[] = {
        {0, 128, 0, 0, false, false},   {1, 0, 160, 0, false, true},
        {2, 0, 160, 0, false, true},    {3, 0, 255, 0, false, false},
        {4, 0, 0, 255, false, false},   {5, 0, 0, 127, true, false},
        {6, 0, 0, 255, false, false},   {7, 255, 0, 255, false, false},
        {8, 0, 127, 127, false, false}, {9, 255, 0, 0, false, false},
        {10, 0, 0, 0, true, false},     {11, 0, 0, 0, false, false}};
    for (const Style& s : styles)
    {
        editor->StyleSetForeground(s.style, wxColour(s.r, s.g, s.b));
        // Only true is applied, because StyleClearAll has already left every style non-bold and
        // non-italic.
        if (s.bold)
            editor->StyleSetBold(s.style, true);
        if (s.italic)
            editor->StyleSetItalic(s.style, true);
    }
    editor->SetLexer(wxSTC_LEX_SQL);
    // Keyword set 0 is the set that the SQL lexer colours as keywords.
    editor->SetKeyWords(0, sqlKeywords);
    editor->SetWordChars(wordCharacters);
    editor->SetTabWidth(4);
    editor->SetIndent(4);
    editor->SetUseTabs(false);
    editor->SetTabIndents(true);
    editor->SetBackSpaceUnIndents(true);
    // With the first two margins at zero width, the text starts at the editor's left edge.
    editor->SetMarginWidth(0, 0);
    editor->SetMarginWidth(1, 0);
    // SLOP, STRICT and EVEN keep the caret at least 50 pixels from the left and right edges while
    // scrolling; the vertical policy does the same with 2 lines at the top and bottom.
    editor->SetXCaretPolicy(wxSTC_CARET_SLOP | wxSTC_CARET_STRICT | wxSTC_CARET_EVEN, 50);
    editor->SetYCaretPolicy(wxSTC_CARET_SLOP | wxSTC_CARET_STRICT | wxSTC_CARET_EVEN, 2);
}

void SqlDialog::setSql(const wxString& text)
{
    editor->SetText(text);
}

wxString SqlDialog::getSql() const
{
    return editor->GetText();
}

void SqlDialog::OnExecute(wxCommandEvent&)
{
    // On failure the dialog stays open, so the user can correct the statement and try again.
    if (execute())
        EndModal(wxID_OK);
}

bool SqlDialog::execute()
{
    // The statement goes to the engine in the connection character set, as its string
    // literals must be stored; a character that set cannot carry would otherwise turn
    // into something else or end the text, so nothing runs then.
    std::string statement;
    if (!toConnectionText(getSql(), statement))
    {
        showMessageBox(_("The statement holds characters that the connection character set cannot represent."),
                       _("Database error"), wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    // The dialog's result follows this value directly: true closes it through OnExecute, false
    // keeps it open.
    return DatabaseConnection::getInstance().executeStatement(statement);
}

void SqlDialog::OnRemoveQuotes(wxCommandEvent&)
{
    wxString text = getSql();
    // Every double quote is removed, not only those around identifiers: SELECT "Name" FROM "T"
    // becomes SELECT Name FROM T, and a quote inside a string literal goes as well.
    text.Replace("\"", wxEmptyString);
    // The editor's whole text is replaced by the new string.
    setSql(text);
}
