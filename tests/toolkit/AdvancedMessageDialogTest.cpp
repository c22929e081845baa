// The message dialog: results of every button set (buttons, title-bar close and Esc),
// the check box reaching the caller, the icon chosen by style and the dialog's content.
#include "BoxEnding.h"
#include "BoxLabels.h"
#include "TestHarness.h"

#include "toolkit/AdvancedMessageDialog.h"
#include "toolkit/StyleGuide.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace
{
// Looks for the window named "check" anywhere under dialog; returns null when the dialog was built
// without a check box (an empty label, as CheckBoxOnlyWithALabel expects) or when the window of
// that name is not a wxCheckBox.
wxCheckBox* checkBoxOf(wxWindow* dialog)
{
    return dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName("check", dialog));
}
}  // namespace

// Answers a shown AdvancedMessageDialog: optionally ticks its check box, then ends it
// the given way; the dialog's own result becomes ShowModal's.
template <>
class wxExpectModal<AdvancedMessageDialog> : public wxExpectModalBase<AdvancedMessageDialog>
{
public:
    // how is handed to endBox unchanged: a button id such as wxID_OK, or CloseBox or EscapeKey;
    // tick defaults to false, so most cases leave the check box as the dialog made it.
    explicit wxExpectModal(int how, bool tick = false) : how(how), tick(tick) {}

protected:
    // The box is ticked before the dialog is ended, so its state is already set when the dialog is
    // closed; the value returned is whatever return code the dialog holds after endBox.
    int OnInvoked(AdvancedMessageDialog* dialog) const override
    {
        if (tick)
        {
            wxCheckBox* box = checkBoxOf(dialog);
            // A missing box is recorded as a failure, but the dialog is still ended so that the
            // test does not hang on the modal loop.
            EXPECT_NE(nullptr, box);
            if (box)
                box->SetValue(true);
        }
        // Starting from -1 means that a way of ending that sets no return code comes back as -1,
        // not as a code left over from an earlier step.
        dialog->SetReturnCode(-1);
        endBox(dialog, how);
        return dialog->GetReturnCode();
    }

private:
    int how;
    bool tick;
};

// Pairs are numbered 1 to 3: one label fills pair 1 with wxID_OK; two labels fill pairs 1 and 3
// (OK and Cancel) and leave pair 2 empty; three labels give Yes, No and Cancel.
TEST(ButtonSet, ConstructorsChooseStandardIds)
{
    ButtonSet none;
    ButtonSet one("&Stop");
    ButtonSet two("&Continue", "&Cancel");
    ButtonSet three("&Insert", "&Skip", "&Stop");
    // The Case holds references to the sets above, which outlive the loop.
    struct Case { const ButtonSet& set; int ids[3]; const char* labels[3]; };
    const Case cases[] = {
        {none, {-1, -1, -1}, {"", "", ""}},
        {one, {wxID_OK, -1, -1}, {"&Stop", "", ""}},
        {two, {wxID_OK, -1, wxID_CANCEL}, {"&Continue", "", "&Cancel"}},
        {three, {wxID_YES, wxID_NO, wxID_CANCEL}, {"&Insert", "&Skip", "&Stop"}},
    };
    // Destroying parent at the end also destroys every button created as its child.
    wxDialog* parent = new wxDialog(nullptr, wxID_ANY, "buttons");
    for (const Case& c : cases)
    {
        wxButton* made[] = {c.set.createButton1(parent), c.set.createButton2(parent),
                            c.set.createButton3(parent)};
        for (int pair = 1; pair <= 3; ++pair)
        {
            EXPECT_EQ(c.ids[pair - 1], c.set.getId(pair));
            EXPECT_EQ(wxString(c.labels[pair - 1]), c.set.getLabel(pair));
            wxButton* button = made[pair - 1];
            // An empty pair has id -1 and must create no button; its label is checked above as ""
            // all the same.
            if (c.ids[pair - 1] == -1)
            {
                EXPECT_EQ(nullptr, button);
                continue;
            }
            ASSERT_NE(nullptr, button);
            EXPECT_EQ(c.ids[pair - 1], button->GetId());
            EXPECT_EQ(wxString(c.labels[pair - 1]), button->GetLabel());
            EXPECT_EQ("button", button->GetName());
            EXPECT_EQ(parent, button->GetParent());
        }
    }
    // setButton2 on an empty set fills pair 2 only; pair 1 keeps -1.
    ButtonSet custom;
    custom.setButton2(wxID_NO, "&No");
    EXPECT_EQ(wxID_NO, custom.getId(2));
    EXPECT_EQ(-1, custom.getId(1));
    parent->Destroy();
}

// The expected results mix flags (wxOK, wxCANCEL, wxYES, wxNO) and ids: with the one-button set,
// the close box and Esc give the id wxID_CANCEL, while with the sets that have a Cancel button
// they give the flag wxCANCEL.
TEST(AdvancedMessageDialog, ResultOfEveryWayToEndEverySet)
{
    const ButtonSet one("&Stop");
    const ButtonSet two("&Continue", "&Cancel");
    const ButtonSet three("&Yes", "&No", "&Cancel");
    struct Case { const char* what; const ButtonSet& set; int how; int result; };
    const Case cases[] = {
        {"one: button", one, wxID_OK, wxOK},
        {"one: close box", one, CloseBox, wxID_CANCEL},
        {"one: Esc", one, EscapeKey, wxID_CANCEL},
        {"two: first", two, wxID_OK, wxOK},
        {"two: second", two, wxID_CANCEL, wxCANCEL},
        {"two: close box", two, CloseBox, wxCANCEL},
        {"two: Esc", two, EscapeKey, wxCANCEL},
        {"three: first", three, wxID_YES, wxYES},
        {"three: second", three, wxID_NO, wxNO},
        {"three: third", three, wxID_CANCEL, wxCANCEL},
        {"three: close box", three, CloseBox, wxCANCEL},
        {"three: Esc", three, EscapeKey, wxCANCEL},
    };
    for (const Case& c : cases)
    {
        int result = 0;
        // wxTEST_DIALOG runs the call and lets the expectation answer the modal dialog it shows;
        // Describe names the case in any failure message.
        wxTEST_DIALOG(result = showAdvancedMessage(nullptr, wxICON_EXCLAMATION, "Heading",
                                                   "Message", c.set),
                      wxExpectModal<AdvancedMessageDialog>(c.how).Describe(c.what));
        EXPECT_EQ(c.result, result) << c.what;
    }
}

TEST(AdvancedMessageDialog, EscapeAndCloseNeverMeanALoneOk)
{
    // A set whose only label is "&OK" still gets wxID_CANCEL as its escape id, so Esc cannot be
    // read as OK.
    AdvancedMessageDialog dialog(nullptr, wxART_WARNING, "Heading", "Message",
                                 ButtonSet("&OK"), "");
    EXPECT_EQ(wxID_CANCEL, dialog.GetEscapeId());
    // Another id reaching the handler ends nothing.
    dialog.SetReturnCode(-1);
    // wxID_HELP belongs to no button of the set, so OnButton must leave the -1 return code
    // unchanged.
    wxCommandEvent other(wxEVT_BUTTON, wxID_HELP);
    dialog.OnButton(other);
    EXPECT_EQ(-1, dialog.GetReturnCode());
}

TEST(AdvancedMessageDialog, CheckBoxStateReachesTheCaller)
{
    struct Case { const char* label; bool tick; bool expected; };
    const Case cases[] = {
        {"Do not show this warning again", true, true},
        {"Do not show this warning again", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        // ticked starts as the opposite of the expected value, so the check passes only if
        // showAdvancedMessage wrote it; the empty-label case has no box, and the output must still
        // come back false.
        bool ticked = !c.expected;
        int result = 0;
        wxTEST_DIALOG(result = showAdvancedMessage(nullptr, wxICON_EXCLAMATION, "Heading",
                                                   "Message", ButtonSet("&Continue"),
                                                   &ticked, c.label),
                      wxExpectModal<AdvancedMessageDialog>(wxID_OK, c.tick));
        EXPECT_EQ(wxOK, result);
        EXPECT_EQ(c.expected, ticked) << c.label;
    }
    // Without an output the state is simply not reported.
    int result = 0;
    // With a null output and the label "Again", the box is made and ticked, and the only thing
    // checked is that closing yields wxID_CANCEL.
    wxTEST_DIALOG(result = showAdvancedMessage(nullptr, wxICON_ERROR, "H", "M",
                                               ButtonSet("&OK"), nullptr, "Again"),
                  wxExpectModal<AdvancedMessageDialog>(CloseBox, true));
    EXPECT_EQ(wxID_CANCEL, result);
}

TEST(AdvancedMessageDialog, CheckBoxOnlyWithALabel)
{
    // isChecked follows the box as it is at the moment of the call: it turns true once
    // SetValue(true) is called, without the dialog being shown.
    AdvancedMessageDialog with(nullptr, wxART_WARNING, "H", "M", ButtonSet("&OK"), "Again");
    wxCheckBox* box = checkBoxOf(&with);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Again", box->GetLabel());
    EXPECT_FALSE(box->GetValue());
    EXPECT_FALSE(with.isChecked());
    box->SetValue(true);
    EXPECT_TRUE(with.isChecked());

    AdvancedMessageDialog without(nullptr, wxART_WARNING, "H", "M", ButtonSet("&OK"), "");
    EXPECT_EQ(nullptr, checkBoxOf(&without));
    EXPECT_FALSE(without.isChecked());
}

TEST(AdvancedMessageDialog, IconIsChosenByExactStyle)
{
    struct Case { int style; wxArtID art; };
    // messageArtId compares the whole style: only wxICON_ERROR alone and wxICON_INFORMATION alone
    // get their own art; every other style, including 0, falls back to the warning icon.
    const Case cases[] = {
        {wxICON_ERROR, wxART_ERROR},
        {wxICON_INFORMATION, wxART_INFORMATION},
        {wxICON_ERROR | wxOK, wxART_WARNING},  // 516: not exactly the error style
        {wxICON_EXCLAMATION, wxART_WARNING},
        {wxICON_EXCLAMATION | wxOK, wxART_WARNING},
        {wxICON_INFORMATION | wxOK, wxART_WARNING},
        {0, wxART_WARNING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.art, messageArtId(c.style)) << c.style;
}

TEST(AdvancedMessageDialog, ContentButtonsAndTitle)
{
    const wxString message =
        "The input file holds values that do not fit the column they are mapped to. "
        "They will be cut to the column's length if you continue, or you can stop now "
        "and change the mapping first.";
    AdvancedMessageDialog dialog(nullptr, wxART_ERROR, "Values too long", message,
                                 ButtonSet("&Yes", "&No", "&Cancel"), "");
    // The title is the application's name, not the heading, which is shown inside the dialog.
    EXPECT_EQ(wxTheApp->GetAppName(), dialog.GetTitle());
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(dialog.HasFlag(wxCLOSE_BOX));
    EXPECT_NE(nullptr, wxWindow::FindWindowByName("staticBitmap", &dialog));

    // Heading first (bold), then the message, wrapped to lines of one width.
    wxStaticText* texts[2] = {};
    int found = 0;
    // labelsOf yields the panel's static texts in order; only the first two are kept, heading then
    // message.
    for (wxStaticText* text : labelsOf(dialog.getControlsPanel()))
        if (found < 2)
            texts[found++] = text;
    ASSERT_EQ(2, found);
    EXPECT_EQ("Values too long", texts[0]->GetLabel());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, texts[0]->GetFont().GetWeight());
    EXPECT_NE(wxFONTWEIGHT_BOLD, texts[1]->GetFont().GetWeight());
    wxString shown = texts[1]->GetLabel();
    EXPECT_NE(wxNOT_FOUND, shown.Find('\n'));  // too long for one line
    wxString rejoined = shown;
    rejoined.Replace("\n", " ");
    // Wrapping only replaces blanks with line breaks, so putting the blanks back gives the
    // original message exactly.
    EXPECT_EQ(message, rejoined);
    EXPECT_LT(texts[0]->GetPosition().y, texts[1]->GetPosition().y);

    // Buttons in pair order at the right, the first one the default.
    wxWindow* yes = dialog.FindWindow(wxID_YES);
    wxWindow* no = dialog.FindWindow(wxID_NO);
    wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
    ASSERT_TRUE(yes && no && cancel);
    EXPECT_LT(yes->GetPosition().x, no->GetPosition().x);
    EXPECT_LT(no->GetPosition().x, cancel->GetPosition().x);
    EXPECT_EQ(yes, dialog.GetDefaultItem());
    const int margin = StyleGuide::get()->dialogMargin(wxRIGHT);
    // GetRight is the last pixel inside the button, so +1 gives its right edge, which must stop
    // exactly the style guide's right margin short of the panel's width.
    EXPECT_EQ(dialog.getControlsPanel()->GetSize().x - margin, cancel->GetRect().GetRight() + 1);
    EXPECT_GT(yes->GetPosition().y, texts[1]->GetRect().GetBottom());
}

// A question that is there to stop a destructive action names its harmless answer as
// the default button: Return and Space press the default button, which has the focus.
TEST(AdvancedMessageDialog, TheDefaultButtonIsTheFirstUnlessTheSetNamesAnother)
{
    struct Case
    {
        const char* what;
        ButtonSet set;
        // ButtonSet is held by value, so setDefaultId changes only this case's copy; that is why
        // the loop takes a non-const reference.
        int named;  // setDefaultId; -1: none
        int expected;
    } cases[] = {
        {"none named, two buttons", ButtonSet("&Delete", "Cancel"), -1, wxID_OK},
        {"Cancel named", ButtonSet("&Delete", "Cancel"), wxID_CANCEL, wxID_CANCEL},
        {"the first named", ButtonSet("&Delete", "Cancel"), wxID_OK, wxID_OK},
        {"No named of three", ButtonSet("&Yes", "&No", "&Cancel"), wxID_NO, wxID_NO},
        {"a button the set has not", ButtonSet("&Delete", "Cancel"), wxID_NO, wxID_OK},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.named != -1)
            c.set.setDefaultId(c.named);
        AdvancedMessageDialog dialog(nullptr, wxART_WARNING, "Delete rows?", "Message", c.set, "");
        ASSERT_NE(nullptr, dialog.GetDefaultItem());
        EXPECT_EQ(c.expected, dialog.GetDefaultItem()->GetId());
        // The default button must also hold the focus, because Space presses the focused button.
        EXPECT_EQ(dialog.FindWindow(c.expected), wxWindow::FindFocus());
    }
}

TEST(AdvancedMessageDialog, TextsEndInNeitherALineBreakNorABlank)
{
    // As every box's: a line break at the end would only add an empty line.
    AdvancedMessageDialog dialog(nullptr, wxART_WARNING, "Warning \n", "Row 2:\nrefused\r\n \n",
                                 ButtonSet("&OK"), "");
    std::vector<wxString> shown;
    for (wxStaticText* text : labelsOf(dialog.getControlsPanel()))
        shown.push_back(text->GetLabel());
    EXPECT_EQ((std::vector<wxString>{"Warning", "Row 2:\nrefused"}), shown);
}

TEST(AdvancedMessageDialog, MessageIsWrappedToBalancedLines)
{
    // Twenty equal words are too long for one line of the default width; the balanced
    // wrap splits them evenly instead of leaving a short last line.
    wxString message;
    for (int i = 0; i < 20; ++i)
        message += i ? " word" : "word";
    AdvancedMessageDialog dialog(nullptr, wxART_WARNING, "Short", message, ButtonSet("&OK"),
                                 "");
    wxStaticText* messageText = nullptr;
    for (wxStaticText* text : labelsOf(dialog.getControlsPanel()))
        messageText = text;  // the last static text is the message
    ASSERT_NE(nullptr, messageText);
    // The '\0' escape character turns escaping off, so every '\n' splits.
    wxArrayString lines = wxSplit(messageText->GetLabel(), '\n', '\0');
    ASSERT_GE(lines.size(), 2u);
    // 100 is more than the twenty words a single line could hold, so any line's count lowers
    // fewest.
    size_t fewest = 100, most = 0;
    for (const wxString& line : lines)
    {
        size_t words = wxSplit(line, ' ', '\0').size();
        fewest = std::min(fewest, words);
        most = std::max(most, words);
    }
    // For example, twenty words on three lines split 7, 7, 6 pass (a difference of 1), while 9, 9,
    // 2 fail.
    EXPECT_LE(most - fewest, 1u) << messageText->GetLabel();
}

TEST(AdvancedMessageDialog, EmptyTextsKeepTheLayout)
{
    // An empty ButtonSet gives the dialog no default button, and empty texts must still leave it
    // with a positive width.
    AdvancedMessageDialog dialog(nullptr, wxART_INFORMATION, "", "", ButtonSet(), "");
    EXPECT_EQ(nullptr, dialog.GetDefaultItem());
    EXPECT_GT(dialog.GetSize().x, 0);
}
