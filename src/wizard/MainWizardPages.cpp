// The pages of the setup wizard: their controls, layout and bindings. A control that
// carries a project setting is created with the setting's key as its window name.
#include "wizard/InputFilePage.h"
#include "wizard/MainWizard.h"
#include "wizard/wxFixWidthImportCtrl.h"

#include "toolkit/FileTextControl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcscreen.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
// Width of sample measured in the screen's default font.
int measuredWidth(const wxString& sample)
{
    wxScreenDC dc;
    return dc.GetTextExtent(sample).GetWidth();
}

// Every label is named "staticText" and every browse button "button". Neither type is one that
// setNamedControl or saveWindowControls handles, so these names never become settings.
wxStaticText* label(wxWindow* parent, const wxString& text, long style = 0)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style,
                            "staticText");
}

wxButton* browseButton(wxWindow* parent)
{
    return new wxButton(parent, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize,
                        wxBU_EXACTFIT, wxDefaultValidator, "button");
}

// Editable and sorted: wxCB_SORT shows the entries alphabetically whatever order they come in, and
// any other name can be typed, which is why the input charset is checked when its page is left.
// Since the box is not read-only, setNamedControl puts a loaded value in with SetValue, so a name
// outside the list still shows.
wxComboBox* editableCombo(wxWindow* parent, const wxString& value, const wxArrayString& entries,
                          const wxString& name)
{
    return new wxComboBox(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, entries,
                          wxCB_DROPDOWN | wxCB_SORT, wxDefaultValidator, name);
}

// wxRB_GROUP starts a new group; each later radio button on the same page joins it until the next
// wxRB_GROUP.
wxRadioButton* radio(wxWindow* parent, const wxString& text, const wxString& name,
                     long style = 0)
{
    return new wxRadioButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style,
                             wxDefaultValidator, name);
}

wxCheckBox* check(wxWindow* parent, const wxString& text, const wxString& name)
{
    return new wxCheckBox(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, name);
}

wxTextCtrl* textField(wxWindow* parent, const wxString& value, const wxString& name,
                      const wxSize& size = wxDefaultSize, long style = 0)
{
    // Callers that pass a size give only its width, with -1 for the default height.
    return new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, size, style,
                          wxDefaultValidator, name);
}

// A label that keeps the width it was wrapped to: created without auto-resizing, it
// would otherwise keep asking for the width of its whole text on one line.
void wrapLabel(wxStaticText* text, int width)
{
    // Wrap breaks the text at the width. The best size is then invalidated, so it is worked out
    // again from the wrapped text, and only then taken as the minimum. Taking it before the
    // invalidation would keep the one-line width.
    text->Wrap(width);
    text->InvalidateBestSize();
    text->SetMinSize(text->GetBestSize());
}

// With fit, the page's size hints come from its sizer's minimum, and the wizard's page area, which
// holds every page, grows to fit it. The defaults and final pages pass false and keep their hints
// as they were.
void setPageSizer(wxWizardPage* page, wxSizer* sizer, bool fit = true)
{
    page->SetSizer(sizer);
    page->Layout();
    if (fit)
        sizer->SetSizeHints(page);
}
} // namespace

// The three choices are created with empty names, so they are neither saved to nor loaded from a
// project; the constructor and checkStartPage read and set them directly. Create carries
// wxRB_GROUP, so Reuse and Load are exclusive with it.
wxWizardPageSimple* MainWizard::createStartPage()
{
    auto* page = new wxWizardPageSimple(this);
    wxStaticText* title = label(page, _("Select an option"));
    createRadio = radio(page, _("Cr&eate a new data import project"), wxEmptyString, wxRB_GROUP);
    reuseRadio = radio(page, _("&Reuse settings from previous run"), wxEmptyString);
    loadRadio = radio(page, _("&Load an existing project..."), wxEmptyString);
    projectPathField = new FileTextControl(page, wxEmptyString, 0, wxEmptyString);
    projectPathButton = browseButton(page);

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(title, 0, wxALL, 5);
    for (wxRadioButton* r : {createRadio, reuseRadio, loadRadio})
        box->Add(r, 0, wxALL, 5);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    // A 20-pixel spacer indents the path field under the choices.
    pathRow->Add(20, 20, 0);
    pathRow->Add(projectPathField, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    pathRow->Add(projectPathButton, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    box->Add(pathRow, 0, wxEXPAND, 0);
    setPageSizer(page, box);

    // Only the start, database and input file pages bind the page-changing check, so leaving any
    // other page forward is never checked. The path field and its button are enabled only while
    // Load is selected, and Reuse only while a last project file exists.
    page->Bind(wxEVT_WIZARD_PAGE_CHANGING, &MainWizard::OnPageChanging, this);
    projectPathField->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateProjectPath, this);
    projectPathButton->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateProjectPath, this);
    projectPathButton->Bind(wxEVT_BUTTON, &MainWizard::OnBrowseProject, this);
    reuseRadio->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateReuseLastRun, this);
    return page;
}

wxWizardPageSimple* MainWizard::createDatabasePage()
{
    // The server, user and password fields are as wide as a dotted IPv4 address in the screen
    // font, with the default height.
    const int narrowWidth = measuredWidth("255.255.255.255");
    const wxSize narrow(narrowWidth, -1);
    auto* page = new wxWizardPageSimple(this);

    wxButton* button = browseButton(page);
    wxStaticText* title = label(page, _("Enter settings for Firebird database"));
    wxStaticText* serverLabel = label(page, _("Server"));
    wxStaticText* pathLabel = label(page, _("Database path"));
    // The server defaults to this computer's host name.
    serverText = textField(page, wxGetHostName(), "server", narrow);
    databasePath = new FileTextControl(page, _("c:\\example\\database.fdb"), 0, "database_path");
    wxStaticText* userLabel = label(page, _("Username"));
    wxStaticText* passwordLabel = label(page, _("Password"));
    wxStaticText* charsetLabel = label(page, _("Connection character set"));
    userText = textField(page, _("SYSDBA"), "user", narrow);
    passwordText = textField(page, _("quillfen"), "password", narrow, wxTE_PASSWORD);
    wxArrayString charsets;
    // These are the connection character set names as the database spells them (UTF8, WIN1250).
    // The input file page lists its own spellings (UTF-8, CP1250), and the two are separate
    // settings.
    for (const char* name : {"NONE", "ISO8859_1", "ISO8859_2", "ISO8859_3", "ISO8859_4",
                             "ISO8859_5", "ISO8859_6", "ISO8859_7", "ISO8859_8", "ISO8859_9",
                             "ISO8859_13", "UNICODE_FSS", "UTF8", "WIN1250", "WIN1251",
                             "WIN1252", "WIN1253", "WIN1254", "WIN1255", "WIN1256", "WIN1257"})
        charsets.Add(name);
    databaseCharset = editableCombo(page, "UTF8", charsets, "database_charset");
    quoteNamesCheck =
        check(page, _("Quote all table and column names (turn off for Dialect 1)"), "quote_names");
    // Quoting is on as built, so it is also on in the defaults the constructor captures after
    // createPages.
    quoteNamesCheck->SetValue(true);
    wxStaticText* note = label(
        page,
        _("Note: Using UTF8 character set for connection is recommended, even when your "
          "database columns use a different one. It only makes sense not to use UTF8 when "
          "using older versions of Firebird or NONE as character set."),
        wxST_NO_AUTORESIZE);
    wrapLabel(note, 400);

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(title, 0, wxALL, 5);
    box->Add(15, 15, 0, wxALL, 5);
    // Two rows of three columns with 5-pixel gaps. The labels come first, with a 5 by 5 spacer in
    // the third cell, then the server, path and browse button. Only column 1 grows, so extra width
    // goes to the path field.
    auto* gridA = new wxFlexGridSizer(2, 3, 5, 5);
    gridA->SetFlexibleDirection(wxBOTH);
    gridA->AddGrowableCol(1);
    gridA->Add(serverLabel);
    gridA->Add(pathLabel);
    gridA->Add(5, 5);
    gridA->Add(serverText, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    gridA->Add(databasePath, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    gridA->Add(button, 0, wxALIGN_CENTER_VERTICAL);
    box->Add(gridA, 0, wxEXPAND | wxALL, 5);
    // Two rows of three: the user, password and charset labels above their fields.
    auto* gridB = new wxFlexGridSizer(2, 3, 0, 0);
    gridB->SetFlexibleDirection(wxBOTH);
    for (wxWindow* w : {static_cast<wxWindow*>(userLabel), static_cast<wxWindow*>(passwordLabel),
                        static_cast<wxWindow*>(charsetLabel)})
        gridB->Add(w, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    for (wxWindow* w : {static_cast<wxWindow*>(userText), static_cast<wxWindow*>(passwordText),
                        static_cast<wxWindow*>(databaseCharset)})
        gridB->Add(w, 0, wxALL, 5);
    box->Add(gridB, 1, wxEXPAND, 0);
    box->Add(quoteNamesCheck, 0, wxEXPAND | wxALL, 5);
    // The stretching spacer pushes the note to the bottom of the page.
    box->Add(15, 15, 1, wxALL, 5);
    box->Add(note, 0, wxALL, 5);
    setPageSizer(page, box);

    // Leaving this page forward stores a typed path and then tests the connection; if either
    // fails, the user stays on the page.
    page->Bind(wxEVT_WIZARD_PAGE_CHANGING, &MainWizard::OnPageChanging, this);
    button->Bind(wxEVT_BUTTON, &MainWizard::OnBrowseDatabase, this);
    return page;
}

wxWizardPage* MainWizard::createInputFilePage(wxWizardPage* previous)
{
    // InputFilePage's GetNext reads formatXml and formatCsv, which are assigned just below, before
    // the wizard can ask for the next page.
    auto* page = new InputFilePage(this, previous);
    wxStaticText* title = label(page, _("Select input file type"));
    // The format buttons' names are the keys that selectImpliedRadios lists for this group, and
    // XML starts the group.
    formatXml = radio(page, _("&XML (eXtensible Markup Language)"), "formatXML", wxRB_GROUP);
    formatCsv = radio(page, _("C&SV (Comma, tab, semicolon Separated Values)"), "formatCSV");
    formatFlatFile = radio(page, _("&Textual file with fixed width columns"), "formatFlatFile");
    wxStaticText* fileLabel = label(page, _("Select input file"));
    wxStaticText* charsetLabel = label(page, _("Input file character set"));
    wxStaticText* note = label(page, _("Note: Character encoding info should be stored in XML files."));

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(title, 0, wxALL, 5);
    for (wxRadioButton* r : {formatXml, formatCsv, formatFlatFile})
        box->Add(r, 0, wxALL, 5);
    box->Add(20, 20, 0, wxALL, 5);
    box->Add(fileLabel, 0, wxALL, 5);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    // input_file is compared with appliedInputFile when the page is left, so a path still equal to
    // the last applied one is kept as stored.
    inputFile = new FileTextControl(page, wxEmptyString, 0, "input_file");
    fileRow->Add(inputFile, 1, wxALIGN_CENTER_VERTICAL);
    inputFileButton = browseButton(page);
    fileRow->Add(inputFileButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    box->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    box->Add(charsetLabel, 0, wxALL, 5);
    wxArrayString charsets;
    for (const char* name : {"CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255",
                             "CP1256", "CP1257", "ISO-8859-1", "ISO-8859-2", "ISO-8859-3",
                             "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7",
                             "ISO-8859-8", "ISO-8859-9", "ISO-8859-13", "UTF-8"})
        charsets.Add(name);
    // UTF-8 is the starting value and so ends up in the defaults as the input charset.
    fileCharset = editableCombo(page, "UTF-8", charsets, "file_charset");
    box->Add(fileCharset, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    box->Add(note, 0, wxALL, 5);
    setPageSizer(page, box);

    page->Bind(wxEVT_WIZARD_PAGE_CHANGING, &MainWizard::OnPageChanging, this);
    inputFileButton->Bind(wxEVT_BUTTON, &MainWizard::OnBrowseInputFile, this);
    // The charset box is disabled while XML is selected.
    fileCharset->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateFileCharset, this);
    return page;
}

wxWizardPageSimple* MainWizard::createFixedWidthPage()
{
    auto* page = new wxWizardPageSimple(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    wxStaticText* instructions =
        label(page,
              _("Click on the ruler to set up markers for column boundaries. You can drag "
                "markers around. To remove a marker, drag it off-screen."),
              wxST_NO_AUTORESIZE);
    wrapLabel(instructions, 450);
    box->Add(instructions, 0, wxALL, 5);

    // The ruler's type is none that the settings code handles, so its name carries no setting; its
    // markers travel as marker_N keys instead.
    ruler = new wxFixWidthImportCtrl(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxNO_BORDER, "wxFixWidthImportCtrl");
    // The marker colour is given as red, green and blue components.
    ruler->setMarkerColour(182, 17, 0);
    ruler->setTabWidth(1);
    box->Add(ruler, 1, wxEXPAND | wxALL, 5);

    // Two rows of two, 15 pixels between columns: the newlines radio beside the offset, then the
    // fixed-length radio and length beside the column-names check.
    auto* grid = new wxFlexGridSizer(2, 2, 0, 15);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    // The two layouts are one group of their own. A radio group always has one
    // button on; "newlines" is the one the readers assume when the other is off.
    recordsByNewlines = radio(page, _("Records separated by newlines"), "flat_records_newlines",
                              wxRB_GROUP);
    grid->Add(recordsByNewlines, 0, wxALIGN_CENTER_VERTICAL);
    auto* offsetRow = new wxBoxSizer(wxHORIZONTAL);
    offsetRow->Add(label(page, _("First record offset:")), 0, wxALIGN_CENTER_VERTICAL);
    // Offset from 0 to 2000000, starting at 0; loadCurrentRecordLayout passes it on as the
    // sample's offset.
    firstRecordOffset = new wxSpinCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, wxSP_ARROW_KEYS, 0, 2000000, 0,
                                       "first_record_offset");
    offsetRow->Add(firstRecordOffset, 0, wxLEFT | wxRIGHT, 5);
    grid->Add(offsetRow, 0, wxEXPAND);
    auto* lengthRow = new wxBoxSizer(wxHORIZONTAL);
    // The key is spelled fixed_record_lenght, and selectImpliedRadios lists it the same way; both
    // must change together to keep the pairing.
    fixedRecordLength = radio(page, _("Fixed record length:"), "fixed_record_lenght");
    lengthRow->Add(fixedRecordLength, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // Length from 0 to 100000, starting at 100. It is passed on only while fixed length is
    // selected; otherwise loadCurrentRecordLayout passes 0.
    recordLength = new wxSpinCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, wxSP_ARROW_KEYS, 0, 100000, 100, "flat_rec_len");
    lengthRow->Add(recordLength, 0, wxLEFT, 5);
    grid->Add(lengthRow, 0, wxEXPAND);
    flatColumnNames = check(page, _("C&olumn names on first line"), "flat_colnames_first_line");
    grid->Add(flatColumnNames, 0, wxALIGN_CENTER_VERTICAL);
    box->Add(grid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    setPageSizer(page, box);

    // Switching layout or changing either spin control re-reads the sample at once with report
    // off, so problems show in the ruler's text, not in message boxes. The spin handler then skips
    // the event on. The length spin is enabled only while fixed length is selected.
    recordsByNewlines->Bind(wxEVT_RADIOBUTTON, &MainWizard::OnRecordLayoutChanged, this);
    fixedRecordLength->Bind(wxEVT_RADIOBUTTON, &MainWizard::OnRecordLayoutChanged, this);
    firstRecordOffset->Bind(wxEVT_SPINCTRL, &MainWizard::OnRecordLayoutSpin, this);
    recordLength->Bind(wxEVT_SPINCTRL, &MainWizard::OnRecordLayoutSpin, this);
    recordLength->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateRecordLength, this);
    return page;
}

wxWizardPageSimple* MainWizard::createCsvPage()
{
    auto* page = new wxWizardPageSimple(this);
    const wxSize otherSize(measuredWidth("WWWW"), -1);

    wxStaticText* delimiterLabel = label(page, _("Field delimiter"));
    // Tab and None each start their own group, so delimiter and qualifier choices are independent.
    // The buttons' names are the keys selectImpliedRadios lists for the two groups.
    delimTab = radio(page, _("&Tab"), "delimtab", wxRB_GROUP);
    delimComma = radio(page, _("&Comma (,)"), "delimcomma");
    delimSemicolon = radio(page, _("&Semi-colon (;)"), "delimsemicolon");
    delimOther = radio(page, _("&Other"), "delimother");
    delimOtherText = textField(page, wxEmptyString, "delimothertext", otherSize);
    wxStaticText* separatorLabel = label(page, _("Record separator"));
    wxArrayString separators;
    for (const char* entry : {"auto-detect", "CRLF", "CR", "LF"})
        separators.Add(entry);
    // auto-detect is the starting value; since the box is editable, any other separator text can
    // also be entered.
    recordSeparator = editableCombo(page, _("auto-detect"), separators, "record_separator");
    wxStaticText* qualifierLabel = label(page, _("Text qualifier"));
    qualNone = radio(page, _("Non&e"), "qualnone", wxRB_GROUP);
    qualDouble = radio(page, _("&Double quote (\")"), "qualdbl");
    qualSingle = radio(page, _("S&ingle quote (')"), "qualsingle");
    qualOther = radio(page, _("Othe&r"), "qualother");
    qualOtherText = textField(page, wxEmptyString, "qualothertext", otherSize);
    firstLineColNames = check(page, _("Col&umn names on first line"), "firstlinecolnames");
    wxStaticText* sampleLabel = label(page, _("File sample"));
    // The sample box has an empty name, so it is never saved. It is read-only, and loadFileSample
    // replaces its placeholder lines when it reads the file.
    csvSample = textField(page, _("first\nsecond\nthird"), wxEmptyString, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    csvSample->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVEBORDER));

    // Two columns, 1 pixel between rows and 20 between columns, filled row by row, so the calls
    // alternate: delimiter on the left and qualifier on the right. After them come a spacer row,
    // the separator label beside the column-names check, and the separator box beside a spacer.
    auto* grid = new wxFlexGridSizer(2, 1, 20);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(1);
    const int labelFlags = wxRIGHT | wxTOP | wxBOTTOM;
    const int radioFlags = wxALIGN_CENTER_VERTICAL | wxLEFT;
    // Puts an Other radio button and its text field on one row, with the field 5 pixels to its
    // right.
    auto otherRow = [](wxRadioButton* button, wxTextCtrl* text) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(button, 0);
        row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
        return row;
    };
    grid->Add(delimiterLabel, 0, labelFlags, 5);
    grid->Add(qualifierLabel, 0, labelFlags, 5);
    grid->Add(delimTab, 0, radioFlags, 5);
    grid->Add(qualNone, 0, radioFlags, 5);
    grid->Add(delimComma, 0, radioFlags, 5);
    grid->Add(qualDouble, 0, radioFlags, 5);
    grid->Add(delimSemicolon, 0, radioFlags, 5);
    grid->Add(qualSingle, 0, radioFlags, 5);
    grid->Add(otherRow(delimOther, delimOtherText), 0, radioFlags, 5);
    grid->Add(otherRow(qualOther, qualOtherText), 0, radioFlags, 5);
    grid->Add(10, 10, 0, wxEXPAND);
    grid->Add(10, 10, 0, wxEXPAND);
    grid->Add(separatorLabel, 0, labelFlags, 5);
    grid->Add(firstLineColNames, 0, radioFlags, 5);
    grid->Add(recordSeparator, 0, wxEXPAND);
    grid->Add(10, 10, 0, wxEXPAND);

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(grid, 0, wxEXPAND | wxALL, 10);
    box->Add(sampleLabel, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    box->Add(csvSample, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    setPageSizer(page, box);

    // Each Other field is enabled only while its Other button is selected.
    delimOtherText->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateOtherDelimiter, this);
    qualOtherText->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateOtherQualifier, this);
    return page;
}

wxWizardPageSimple* MainWizard::createDefaultsPage()
{
    auto* page = new wxWizardPageSimple(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(label(page, _("Default field settings")), 0, wxALL, 5);
    box->Add(10, 10, 0);

    // Empty-as-NULL is on as built; trim, link and case are turned on below, once the case row is
    // laid out.
    emptyAsNullCheck = check(page, _("&Treat empty strings as NULL"), "empty_as_null");
    emptyAsNullCheck->SetValue(true);
    trimCheck = check(page, _("T&rim input data (remove spaces)"), "trim");
    // loadProjectFile and checkStartPage later set and enable this box according to the start page
    // choice.
    linkCheck = check(page, _("&Automatically map tables and columns after loading"), "link");
    for (wxCheckBox* c : {emptyAsNullCheck, trimCheck, linkCheck})
        box->Add(c, 0, wxALL, 5);
    auto* caseRow = new wxBoxSizer(wxHORIZONTAL);
    // The case check is indented 15 pixels under link, the option whose state enables it.
    caseRow->Add(15, 5, 0);
    caseCheck = check(page, _("&Use case-insensitive comparison for object names"), "case");
    caseRow->Add(caseCheck, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    box->Add(caseRow, 0, wxEXPAND);
    for (wxCheckBox* c : {trimCheck, linkCheck, caseCheck})
        c->SetValue(true);

    wxStaticText* dateLabel = label(page, _("Date format"));
    wxStaticText* timeLabel = label(page, _("Time format"));
    wxStaticText* timestampLabel = label(page, _("Timestamp format"));
    wxStaticText* decimalLabel = label(page, _("Alternative decimal separator"));
    dateText = textField(page, _("%Y-%m-%d   "), "date");
    timeText = textField(page, _("%H:%M:%S   "), "time");
    timestampText = textField(page, _("%Y-%m-%dT%H:%M:%S"), "tstmp");
    decimalSeparatorText = textField(page, _("."), "decsep");

    // Three columns, filled row by row: the timestamp, date and time labels, then their fields,
    // then the decimal separator label with two stretch spacers, and its field alone in the first
    // column of the last row.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(0);
    const int labelFlags = wxLEFT | wxRIGHT | wxTOP;
    grid->Add(timestampLabel, 0, labelFlags, 5);
    grid->Add(dateLabel, 0, labelFlags, 5);
    grid->Add(timeLabel, 0, labelFlags, 5);
    grid->Add(timestampText, 0, wxEXPAND | wxALL, 5);
    grid->Add(dateText, 0, wxEXPAND | wxALL, 5);
    grid->Add(timeText, 0, wxEXPAND | wxALL, 5);
    grid->Add(decimalLabel, 0, labelFlags, 5);
    grid->AddStretchSpacer();
    grid->AddStretchSpacer();
    grid->Add(decimalSeparatorText, 0, wxALL, 5);
    box->Add(grid, 0, wxEXPAND | wxTOP, 5);
    box->Add(15, 15, 1);
    box->Add(label(page, _("Note: You can later override these settings for each field")), 0,
             wxALL, 5);
    // fit is false, so this page's size hints are not taken from its sizer.
    setPageSizer(page, box, false);

    // Case-insensitive comparison is enabled only while automatic mapping is checked.
    caseCheck->Bind(wxEVT_UPDATE_UI, &MainWizard::OnUpdateCaseOption, this);
    return page;
}

wxWizardPageSimple* MainWizard::createFinalPage()
{
    auto* page = new wxWizardPageSimple(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    wxStaticText* text = label(
        page,
        _("Wizard will now load the data from input file to check for different datatypes "
          "that might be found in it and allow you to map the data from input file to tables "
          "and columns in Firebird database.\n\nOnce you set up all the columns, select the "
          "\"Run Data Import\" option in the toolbar."));
    // Wrapped at 350 pixels; fit is false for this page too.
    wrapLabel(text, 350);
    box->Add(text, 0, wxALIGN_CENTER | wxALL, 5);
    setPageSizer(page, box, false);
    return page;
}
