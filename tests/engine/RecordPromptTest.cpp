// The record prompt: what it lists, how its answers are remembered per kind of
// problem, that "&Stop" ends the run, the window's texts and answers, and the prompt
// that tests and the runs install.
#include "GridGestures.h"
#include "RecordPromptExpectation.h"
#include "ScriptedPrompt.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "engine/InputRecord.h"
#include "engine/StopImportException.h"
#include "model/NodeData.h"

namespace
{
// Fixture for the record prompt, holding the nodes and the one record that every ask shows.
class RecordPromptTest : public ::testing::Test
{
protected:
    // Remembered answers are kept per kind across calls, so they are cleared before each test;
    // otherwise an answer whose box was cleared in one test would keep the window from opening in
    // the next.
    void SetUp() override { resetRecordErrorAnswers(); }

    // Makes a node owned by the fixture and gives it a database name; an empty name leaves it
    // unmapped, and key marks it as a key column, which a keysOnly prompt lists alone.
    NodeData* node(const wxString& dbName, bool key = false)
    {
        // Same argument order as makeNode in ValueConversionTest: not empty-as-null, not trimmed,
        // empty date, time and timestamp formats, and "." as the separator.
        nodes.push_back(std::make_unique<NodeData>("in", false, false, "", "", "", "."));
        nodes.back()->setDbName(dbName, key);
        return nodes.back().get();
    }

    // Every ask shows the fixture's record with the fixed message "message"; kind picks which
    // remembered answer, if any, answers without a window.
    int ask(const wxString& kind, bool keysOnly = false, bool allowSetNull = false)
    {
        return askRecordError(record, "message", kind, keysOnly, allowSetNull);
    }

    // Held by unique_ptr so a node's address does not move when the vector grows; the record is
    // given these addresses by setValue.
    std::vector<std::unique_ptr<NodeData>> nodes;
    InputRecord record;
};
} // namespace

// Only columns that are mapped and hold a value in this record become rows, so NOTE (no value),
// the unmapped node and the record element's text are left out, leaving ID=1 and NAME=Ann.
TEST_F(RecordPromptTest, ListsTheRecordsMappedColumns)
{
    NodeData* key = node("ID", true);
    NodeData* name = node("NAME");
    node("NOTE");  // mapped, but no value in this record: no row
    NodeData* unmapped = node("");
    NodeData* table = node("PEOPLE");
    record.setValue(key, "1");
    record.setValue(name, "Ann");
    // An unmapped node with a value still yields no row.
    record.setValue(unmapped, "x");
    // The record element's own text is stored apart from the column values and never becomes a
    // row.
    record.setRecordNodeValue(table, "text of the record element");

    ShownRecordPrompt all, keys;
    int answer = 0;
    // wxTEST_DIALOG runs the call and answers the modal RecordDialog with wxID_OK; into(all) keeps
    // what the window showed for the checks below.
    wxTEST_DIALOG(answer = ask("RECORD_FAIL"), wxExpectModal<RecordDialog>(wxID_OK).into(all));
    EXPECT_EQ(wxID_OK, answer);
    EXPECT_EQ("message", all.message);
    std::sort(all.rows.begin(), all.rows.end());  // any stable order will do
    const std::vector<std::pair<wxString, wxString>> expected{{"ID", "1"}, {"NAME", "Ann"}};
    EXPECT_EQ(expected, all.rows);
    // This ask passed allowSetNull false, so no Set null is offered.
    EXPECT_FALSE(all.offersSetNull);

    // keysOnly true narrows the rows to the key column ID; allowSetNull true now offers Set null.
    wxTEST_DIALOG(ask("RECORD_EXISTS", true, true), wxExpectModal<RecordDialog>(wxID_OK).into(keys));
    ASSERT_EQ(1u, keys.rows.size());
    EXPECT_EQ("ID", keys.rows[0].first);
    EXPECT_TRUE(keys.offersSetNull);
}

// Thirty mapped columns, all with values, give thirty rows: the list is not cut short.
TEST_F(RecordPromptTest, ManyColumnsAreAllListed)
{
    // %02d makes thirty distinct names, C00 to C29, each one its own column.
    for (int i = 0; i < 30; ++i)
        record.setValue(node(wxString::Format("C%02d", i)), wxString::Format("%d", i));
    ShownRecordPrompt shown;
    wxTEST_DIALOG(ask("RECORD_FAIL"), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ(30u, shown.rows.size());
}

// The toolkit ends a text at a zero character: "Br<zero>ian" would show as "Br", and
// the user would not see why the value was refused.
TEST_F(RecordPromptTest, ZeroCharactersAreShownAsTheSymbolForNull)
{
    // One zero character; each one in a value must come out as U+2400, as in "Br" zero "ian"
    // becoming "Br", U+2400, "ian".
    const wxString zero(wxUniChar(0));
    record.setValue(node("NAME"), "Br" + zero + "ian");
    record.setValue(node("CODE"), zero + "X" + zero + zero);
    // A backslash followed by the digit 0 is two ordinary characters and is shown as it stands.
    record.setValue(node("PLAIN"), "a\\0b");
    ShownRecordPrompt shown;
    wxTEST_DIALOG(ask("INVALID_VALUE"), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    std::sort(shown.rows.begin(), shown.rows.end());
    const std::vector<std::pair<wxString, wxString>> expected{
        {"CODE", wxString::FromUTF8("\u2400X\u2400\u2400")},
        {"NAME", wxString::FromUTF8("Br\u2400ian")},
        {"PLAIN", "a\\0b"}};
    EXPECT_EQ(expected, shown.rows);
}

// Trace: RECORD_EXISTS with the box ticked remembers nothing; INVALID_VALUE answered Set null with
// the box cleared answers the next two asks alone; RECORD_EXISTS cleared with OK then answers
// alone too; after the reset, INVALID_VALUE opens the window again.
TEST_F(RecordPromptTest, AnswerIsRememberedPerKindUntilReset)
{
    record.setValue(node("ID", true), "1");

    // Kept ticked: asked again.
    wxTEST_DIALOG(ask("RECORD_EXISTS"), wxExpectModal<RecordDialog>(wxID_OK));
    // Cleared: remembered for this kind only.
    wxTEST_DIALOG(EXPECT_EQ(wxID_APPLY, ask("INVALID_VALUE", false, true)),
                  wxExpectModal<RecordDialog>(wxID_APPLY).keepAlwaysShow(false));
    // Outside wxTEST_DIALOG, so the answer has to come from memory, with no window.
    EXPECT_EQ(wxID_APPLY, ask("INVALID_VALUE", false, true)) << "no window";
    EXPECT_EQ(wxID_APPLY, ask("INVALID_VALUE", false, true));
    // Remembering OK for RECORD_EXISTS leaves the Set null remembered for INVALID_VALUE as it was.
    wxTEST_DIALOG(ask("RECORD_EXISTS"), wxExpectModal<RecordDialog>(wxID_OK).keepAlwaysShow(false));
    EXPECT_EQ(wxID_OK, ask("RECORD_EXISTS"));

    // The reset forgets the answers of every kind at once.
    resetRecordErrorAnswers();
    wxTEST_DIALOG(ask("INVALID_VALUE", false, true), wxExpectModal<RecordDialog>(wxID_OK));
}

// The box is cleared with Stop on each attempt; if Stop were remembered, the second attempt would
// open no window and the expected modal would not appear.
TEST_F(RecordPromptTest, StopEndsTheRunAndIsNeverRemembered)
{
    record.setValue(node("ID", true), "1");
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        bool stopped = false;
        wxTEST_DIALOG(
            try { ask("RECORD_FAIL"); } catch (const StopImportException& e) {
                // stopped turns true only for a StopImportException whose message is empty; no
                // exception, or any other, leaves it false.
                stopped = e.getMessage().empty();
            },
            wxExpectModal<RecordDialog>(wxID_CANCEL).keepAlwaysShow(false));
        EXPECT_TRUE(stopped);
    }
}

// The rules of the program's prompt, with a scripted window: no display involved.
namespace
{
struct WindowScript
{
    // Each entry pairs a button with whether the box stays ticked, taken in the order the windows
    // open.
    std::vector<RememberingPrompt::Answer> answers;
    // Windows opened so far, and also the index of the next scripted answer.
    int shown = 0;
    int warningsShown = 0;
    // What the warning window answers for its box; true keeps that warning from being shown again.
    bool tickWarning = false;

    // The lambdas capture this, so the script has to outlive the prompt; answers.at throws
    // std::out_of_range once the window is asked more times than scripted.
    RememberingPrompt prompt()
    {
        return RememberingPrompt(
            [this](const InputRecord&, const wxString&, bool, bool) {
                // Post-increment: the first window gets answers[0] and leaves shown at 1.
                return answers.at(size_t(shown++));
            },
            [this](const wxString&, const wxString&) {
                ++warningsShown;
                return tickWarning;
            });
    }
};

// Asks with an empty record and keysOnly false; Set null is offered unless allowSetNull is passed
// as false.
int askFrom(RecordPrompt& prompt, const wxString& kind, bool allowSetNull = true)
{
    return prompt.ask(InputRecord(), "message", kind, false, allowSetNull);
}
} // namespace

TEST(RememberingPrompt, WhatEachWindowAnswerDoes)
{
    // button is what the first window returns, allowSetNull whether Set null is offered, and stops
    // whether that answer must end the run.
    struct Case
    {
        int button;
        bool allowSetNull;
        bool stops;
    };
    // Escape and the close box end the window with wxID_CANCEL, as "&Stop" does.
    const Case cases[] = {
        {wxID_OK, false, false},     {wxID_APPLY, true, false}, {wxID_CANCEL, true, true},
        {wxID_APPLY, false, true},   // "Set null" where it is not offered
        {wxID_NO, true, true},       // anything else the window may give
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        // Each case is run with the box left ticked and with it cleared, since the box decides
        // what is remembered.
        for (bool alwaysShow : {true, false})
        {
            // The second entry, OK with the box ticked, answers only if the window opens a second
            // time.
            WindowScript script{{{c.button, alwaysShow}, {wxID_OK, true}}};
            RememberingPrompt prompt = script.prompt();
            if (c.stops)
            {
                try
                {
                    askFrom(prompt, "K", c.allowSetNull);
                    ADD_FAILURE() << "did not stop";
                }
                catch (const StopImportException& e)
                {
                    EXPECT_TRUE(e.getMessage().empty()) << "a stop by the user shows no box";
                }
                // A stop is never remembered: the next problem asks again.
                EXPECT_EQ(wxID_OK, askFrom(prompt, "K", c.allowSetNull));
                // Two windows even when the box was cleared: the stop left nothing remembered.
                EXPECT_EQ(2, script.shown);
            }
            else
            {
                // Example: wxID_APPLY with the box cleared answers Set null twice from a single
                // window; with it ticked, the second ask opens the window again and gets the
                // scripted OK.
                EXPECT_EQ(c.button, askFrom(prompt, "K", c.allowSetNull));
                EXPECT_EQ(alwaysShow ? wxID_OK : c.button, askFrom(prompt, "K", c.allowSetNull));
                EXPECT_EQ(alwaysShow ? 2 : 1, script.shown);
            }
        }
    }
}

// Trace: Set null is remembered for invalidValue and OK for recordFail, both with the box cleared,
// so the two repeats open no window (shown stays 2); after reset, invalidValue opens the third
// window and gets OK.
TEST(RememberingPrompt, AnswersAreKeptPerKindUntilTheNextRun)
{
    WindowScript script{{{wxID_APPLY, false}, {wxID_OK, false}, {wxID_OK, true}}};
    RememberingPrompt prompt = script.prompt();
    EXPECT_EQ(wxID_APPLY, askFrom(prompt, RecordErrorKind::invalidValue));
    EXPECT_EQ(wxID_OK, askFrom(prompt, RecordErrorKind::recordFail));
    EXPECT_EQ(wxID_APPLY, askFrom(prompt, RecordErrorKind::invalidValue));
    EXPECT_EQ(wxID_OK, askFrom(prompt, RecordErrorKind::recordFail));
    EXPECT_EQ(2, script.shown);
    prompt.reset();
    EXPECT_EQ(wxID_OK, askFrom(prompt, RecordErrorKind::invalidValue));
    EXPECT_EQ(3, script.shown);
}

TEST(RememberingPrompt, ASilencedWarningStaysSilentAcrossRuns)
{
    WindowScript script;
    RememberingPrompt prompt = script.prompt();
    prompt.warn("W", "heading", "one");
    prompt.warn("W", "heading", "two");
    EXPECT_EQ(2, script.warningsShown) << "not ticked: shown each time";
    script.tickWarning = true;
    prompt.warn("W", "heading", "three");
    // This reset does not bring W back: "four" is not shown, and the four warnings counted are
    // one, two, three and five.
    prompt.reset();
    prompt.warn("W", "heading", "four");
    prompt.warn("OTHER", "heading", "five");
    EXPECT_EQ(4, script.warningsShown);
    // OTHER is hidden because the box was ticked when "five" was shown.
    EXPECT_TRUE(prompt.isWarningHidden("W"));
    EXPECT_TRUE(prompt.isWarningHidden("OTHER"));
    EXPECT_FALSE(prompt.isWarningHidden("NEVER WARNED"));
}

// Installed prompts nest: the inner one answers while it is installed, then the outer one again,
// and after both scopes the default prompt is back.
TEST(RecordPromptInstall, AskRecordErrorGoesToTheInstalledPromptAndBack)
{
    ScriptedPrompt outer({wxID_OK});
    ScriptedPrompt inner({wxID_APPLY});
    InputRecord record;
    {
        ScopedRecordPrompt useOuter(outer);
        {
            ScopedRecordPrompt useInner(inner);
            EXPECT_EQ(wxID_APPLY, askRecordError(record, "m1", RecordErrorKind::invalidValue,
                                                 false, true));
            // The reset goes to the installed prompt; by the end of this scope inner has counted
            // two resets and, as checked below, one question.
            resetRecordErrorAnswers();
            EXPECT_EQ(0, askRecordError(record, "", "", false, false, true));
            EXPECT_EQ(2, inner.resets);
        }
        // With the inner scope ended, questions go back to outer, which answers from its script.
        EXPECT_EQ(wxID_OK, askRecordError(record, "m2", RecordErrorKind::recordFail, true, false));
        // Outer's script holds one answer, so its second question throws StopImportException.
        EXPECT_THROW(askRecordError(record, "m3", RecordErrorKind::recordFail, true, false),
                     StopImportException)
            << "a question beyond the script stops";
    }
    EXPECT_EQ(&recordPrompt(), &defaultRecordPrompt());
    ASSERT_EQ(1u, inner.asked.size());
    EXPECT_EQ("m1", inner.asked[0].message);
    ASSERT_EQ(2u, outer.asked.size());
    // The outer prompt is handed the kind and keysOnly of the m2 question unchanged.
    EXPECT_EQ(RecordErrorKind::recordFail, outer.asked[0].kind);
    EXPECT_TRUE(outer.asked[0].keysOnly);
}

// The window itself, worked without a modal loop (the test harness answers every modal
// loop itself): texts, buttons, and how each way of closing it answers.
namespace
{
// Takes itself for modal, so that closing it goes the way of a modal window, and keeps
// the answer that would end the modal loop.
class ProbedRecordDialog : public RecordDialog
{
public:
    using RecordDialog::RecordDialog;
    // Claiming to be modal makes each way of closing take the modal path; EndModal keeps the code
    // rather than ending a loop.
    bool IsModal() const override { return true; }
    void EndModal(int code) override { answer = code; }
    int answer = 0;
};

// The first window of class T below window, depth first.
template <class T>
T* findChild(wxWindow* window)
{
    // Looks at a child before that child's own children, in the order GetChildren gives, and
    // returns the first match.
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* found = findChild<T>(child))
            return found;
    }
    return nullptr;
}

wxString labelOf(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    return button ? button->GetLabel() : wxString("<none>");
}

} // namespace

// Checked with and without Set null: the title, the message text, the box that starts ticked, and
// the three button labels.
TEST_F(RecordPromptTest, TheWindowsTextsAndButtons)
{
    record.setValue(node("ID", true), "7");
    for (bool allowSetNull : {false, true})
    {
        RecordDialog dialog(record, "Cannot convert value to target datatype: DATE.", false,
                            allowSetNull);
        EXPECT_EQ("Warning", dialog.GetTitle());
        // Relies on the message being the first wxStaticText below the dialog.
        wxStaticText* text = findChild<wxStaticText>(&dialog);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ("Cannot convert value to target datatype: DATE.", text->GetLabel());
        wxCheckBox* check = findChild<wxCheckBox>(&dialog);
        ASSERT_NE(nullptr, check);
        EXPECT_EQ("&Always show this type of message", check->GetLabel());
        EXPECT_TRUE(check->GetValue()) << "ticked until the user clears it";
        check->SetValue(false);
        // isAlwaysShow reads the box as it stands now, not as the window was opened.
        EXPECT_FALSE(dialog.isAlwaysShow());
        EXPECT_EQ("S&kip record", labelOf(&dialog, wxID_OK));
        EXPECT_EQ("&Stop", labelOf(&dialog, wxID_CANCEL));
        EXPECT_EQ(allowSetNull ? "Set &null" : "<none>", labelOf(&dialog, wxID_APPLY));
    }
}

// Escape and the close box must answer wxID_CANCEL, just as Stop does, so every way of leaving the
// window without a choice ends the run.
TEST_F(RecordPromptTest, EachWayOfClosingTheWindowAnswers)
{
    record.setValue(node("ID", true), "7");
    // Sends the button event through the button's own handler, as a real click does; the ASSERT
    // returns only from this lambda.
    auto click = [](wxWindow* dialog, int id) {
        wxWindow* button = dialog->FindWindow(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    auto escape = [](wxWindow* dialog) {
        // Escape is sent as a wxEVT_CHAR_HOOK key event to the dialog itself.
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = WXK_ESCAPE;
        event.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(event);
    };
    const std::vector<std::pair<const char*, std::function<void(RecordDialog&)>>> ways{
        {"skip", [&](RecordDialog& d) { click(&d, wxID_OK); }},
        {"set null", [&](RecordDialog& d) { click(&d, wxID_APPLY); }},
        {"stop", [&](RecordDialog& d) { click(&d, wxID_CANCEL); }},
        {"escape", [&](RecordDialog& d) { escape(&d); }},
        {"close box", [&](RecordDialog& d) { d.Close(); }},
    };
    // In the same order as ways: skip, set null, stop, escape, close box.
    const int expected[] = {wxID_OK, wxID_APPLY, wxID_CANCEL, wxID_CANCEL, wxID_CANCEL};
    for (size_t i = 0; i < ways.size(); ++i)
    {
        SCOPED_TRACE(ways[i].first);
        // A new dialog for each way, with Set null offered so the wxID_APPLY button exists to
        // click.
        ProbedRecordDialog dialog(record, "message", false, true);
        ways[i].second(dialog);
        EXPECT_EQ(expected[i], dialog.answer);
    }
}

// Gestures on a grid with no current cell must do nothing, on a grid with no rows and on one with
// rows.
TEST_F(RecordPromptTest, SelectionKeysAndClicksWithoutACurrentCellDoNothing)
{
    record.setValue(node("ID", true), "7");
    record.setValue(node("NAME"), "Ann");
    InputRecord withoutKeys;
    withoutKeys.setValue(node("NOTE"), "x");
    std::unique_ptr<RecordDialog> dialog;
    const auto freshGrid = [&](const InputRecord& shown) -> wxGrid& {
        // The one before goes first: the first one made is the application's top window,
        // the parent of those that follow. Only the key columns: none of a record
        // without keys, so no rows.
        dialog.reset();
        // keysOnly true, no Set null: withoutKeys, whose only column NOTE is not a key, gives no
        // rows, while record's key ID gives one.
        dialog = std::make_unique<RecordDialog>(shown, "message", true, false);
        // Leaves the grid without a current cell, the state these gestures are checked in.
        testing_support::dropCurrentCell(*dialog->getGrid());
        return *dialog->getGrid();
    };
    testing_support::expectGesturesDoNothing(
        "record prompt", false, [&]() -> wxGrid& { return freshGrid(withoutKeys); });
    testing_support::expectGesturesDoNothing(
        "record prompt", true, [&]() -> wxGrid& { return freshGrid(record); });
}

// Trace: Set null is remembered for invalidValue; asked where Set null is not offered, the window
// opens and OK, with the box ticked, replaces nothing; asked again where it is offered, the
// remembered Set null answers with no third window.
TEST(RememberingPrompt, ARememberedSetNullDoesNotAnswerWhereItIsNotOffered)
{
    WindowScript script{{{wxID_APPLY, false}, {wxID_OK, true}}};
    RememberingPrompt prompt = script.prompt();
    EXPECT_EQ(wxID_APPLY, askFrom(prompt, RecordErrorKind::invalidValue));
    // A key column's value: the window asks, and its answer is not remembered over the
    // first one.
    EXPECT_EQ(wxID_OK, askFrom(prompt, RecordErrorKind::invalidValue, false));
    EXPECT_EQ(2, script.shown);
    EXPECT_EQ(wxID_APPLY, askFrom(prompt, RecordErrorKind::invalidValue));
    EXPECT_EQ(2, script.shown);
}

// Rows follow the order of the setValue calls, not the order in which the nodes were made.
TEST_F(RecordPromptTest, RowsFollowTheInputsOrderOfTheColumns)
{
    // The nodes are made in one order and read from the input in another; whatever
    // their places in memory, the rows follow the input.
    NodeData* id = node("ID", true);
    NodeData* amount = node("AMT");
    NodeData* name = node("NAME");
    for (NodeData* n : {name, amount, id})
        record.setValue(n, n->dbName.Lower());
    ShownRecordPrompt shown;
    wxTEST_DIALOG(ask("RECORD_FAIL"), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    const std::vector<std::pair<wxString, wxString>> inputOrder{
        {"NAME", "name"}, {"AMT", "amt"}, {"ID", "id"}};
    EXPECT_EQ(inputOrder, shown.rows);

    InputRecord reversed;
    for (NodeData* n : {id, amount, name})
        reversed.setValue(n, n->dbName.Lower());
    // shown is reused; the equality below holds only if its earlier rows were replaced and not
    // added to.
    wxTEST_DIALOG(askRecordError(reversed, "message", "RECORD_FAIL", false, false),
                  wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    const std::vector<std::pair<wxString, wxString>> reversedOrder{
        {"ID", "id"}, {"AMT", "amt"}, {"NAME", "name"}};
    EXPECT_EQ(reversedOrder, shown.rows);
}
