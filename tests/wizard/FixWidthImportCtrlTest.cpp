// The fixed-width ruler: lines and tabs, markers, and the mouse protocol by which the
// user adds, moves, merges and removes column markers, sent as synthetic events.
#include "TestHarness.h"

#include "wizard/wxFixWidthImportCtrl.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// Lets the toolkit paint: there is no main loop in a test, so a temporary one is
// made active; GTK 3 repaints on its frame clock, so a few frames are given.
void letItPaint()
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int i = 0; i < 6; ++i)
    {
        wxMilliSleep(20);
        loop.Yield();
    }
}

class RulerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "ruler", wxDefaultPosition, wxSize(700, 320));
        ruler = new wxFixWidthImportCtrl(frame, wxID_ANY);
        ruler->setTabWidth(1);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(ruler, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        letItPaint();
        frame->Bind(wxEVT_FIXWIDTH_CHANGED, [this](wxCommandEvent& e) {
            EXPECT_EQ(ruler, e.GetEventObject());
            ++changes;
        });
        ruler->setText("01234567890123456789\nsecond line\nthird");
        settle();
        changes = 0;
    }

    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    // Handles what was posted (change events).
    void settle() { wxTheApp->ProcessPendingEvents(); }

    void mouse(wxEventType type, int x, int y, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = leftDown;
        event.SetEventObject(ruler);
        ruler->GetEventHandler()->ProcessEvent(event);
    }
    int rulerY() const { return 10; }
    int columnX(int k) const { return ruler->boundaryX(k); }
    void press(int k) { mouse(wxEVT_LEFT_DOWN, columnX(k), rulerY(), true); }
    void dragTo(int k) { mouse(wxEVT_MOTION, columnX(k), rulerY(), true); }
    void releaseAt(int x) { mouse(wxEVT_LEFT_UP, x, rulerY(), false); }
    void release(int k) { releaseAt(columnX(k)); }

    // Runs a whole press, drag and release, then handles the posted events.
    void drag(int from, int to)
    {
        press(from);
        dragTo(to);
        release(to);
        settle();
    }

    wxFrame* frame = nullptr;
    wxFixWidthImportCtrl* ruler = nullptr;
    int changes = 0;
};

using Markers = std::vector<int>;
} // namespace

TEST(RulerText, LinesAndTabs)
{
    struct Case
    {
        const char* name;
        wxString text;
        int tabWidth;
        std::vector<wxString> lines;
    };
    const Case cases[] = {
        {"CR LF, lone CR and LF", "x\r\ny\rz\n", 1, {"x", "y", "z"}},
        {"CR CR gives an empty line", "x\r\r", 1, {"x", ""}},
        {"LF LF gives one empty line", "x\n\n", 1, {"x", ""}},
        {"a final LF adds no line", "x\n", 1, {"x"}},
        {"tab width 1", "a\tb", 1, {"a b"}},
        {"tab width 4 fills to the next stop", "ab\tc", 4, {"ab  c"}},
        {"tab width 0 drops it", "a\tb", 0, {"ab"}},
        {"tab width -1 keeps it", "a\tb", -1, {"a\tb"}},
        {"no text", "", 1, {}},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "ruler");
    auto* ruler = new wxFixWidthImportCtrl(frame, wxID_ANY);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ruler->setTabWidth(c.tabWidth);
        ruler->setText(c.text);
        EXPECT_EQ(c.lines, ruler->getLines());
        size_t longest = 0;
        for (const wxString& line : c.lines)
            longest = std::max(longest, line.length());
        EXPECT_EQ(static_cast<int>(longest), ruler->getLongestLine());
        EXPECT_EQ(0, ruler->getCurrentLine());
    }
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

TEST_F(RulerTest, SetMarkersSortsAndDropsDuplicates)
{
    ruler->setMarkers({12, 5, 12, 3});
    EXPECT_EQ((Markers{3, 5, 12}), ruler->getMarkers());
    ruler->setMarkers({});
    EXPECT_TRUE(ruler->getMarkers().empty());
    settle();
    EXPECT_EQ(2, changes);
}

TEST_F(RulerTest, ClickOnTheRulerAddsAMarkerInsideTheText)
{
    drag(7, 7);
    EXPECT_EQ((Markers{7}), ruler->getMarkers());
    EXPECT_EQ(1, changes);
    drag(3, 3);
    EXPECT_EQ((Markers{3, 7}), ruler->getMarkers()) << "kept ascending";
    EXPECT_EQ(2, changes);

    // Boundary 0 and the end of the longest line are no column boundaries.
    drag(0, 0);
    drag(20, 20);
    EXPECT_EQ((Markers{3, 7}), ruler->getMarkers());
    EXPECT_EQ(2, changes);
}

TEST_F(RulerTest, DragMovesMergesAndRemovesMarkers)
{
    ruler->setMarkers({7, 12});
    settle();
    changes = 0;

    drag(7, 7);
    EXPECT_EQ((Markers{7, 12}), ruler->getMarkers()) << "put back where it was";
    EXPECT_EQ(0, changes);

    drag(7, 9);
    EXPECT_EQ((Markers{9, 12}), ruler->getMarkers());
    EXPECT_EQ(1, changes);

    drag(9, 12);
    EXPECT_EQ((Markers{12}), ruler->getMarkers()) << "dropped on another marker: merged";
    EXPECT_EQ(2, changes);

    // Dragged off the text to the left: removed.
    press(12);
    dragTo(5);
    releaseAt(0);
    settle();
    EXPECT_TRUE(ruler->getMarkers().empty());
    EXPECT_EQ(3, changes);
}

TEST_F(RulerTest, ARepaintInTheMiddleOfADragKeepsTheMarker)
{
    ruler->setMarkers({7});
    press(7);
    dragTo(10);
    // Expose events while dragging: the marker must not vanish with them.
    ruler->Refresh();
    letItPaint();
    EXPECT_TRUE(ruler->isDraggingMarker());
    int x = 0;
    ASSERT_TRUE(ruler->getFeedback(x));
    EXPECT_EQ(columnX(10), x);
    release(10);
    settle();
    EXPECT_EQ((Markers{10}), ruler->getMarkers());
}

TEST_F(RulerTest, LostCaptureEndsTheDragAndRestoresTheMarkers)
{
    ruler->setMarkers({7, 12});
    settle();
    changes = 0;
    press(7);
    dragTo(10);
    EXPECT_TRUE(ruler->HasCapture());
    // What the toolkit sends when the system takes the capture away.
    wxMouseCaptureLostEvent lost(ruler->GetId());
    lost.SetEventObject(ruler);
    ruler->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(ruler->isDraggingMarker());
    EXPECT_EQ((Markers{7, 12}), ruler->getMarkers());
    // A release that arrives afterwards changes nothing.
    release(10);
    settle();
    EXPECT_EQ((Markers{7, 12}), ruler->getMarkers());
    EXPECT_EQ(0, changes);
    // The system took the capture, not the control: give it back as the system would.
    if (ruler->HasCapture())
        ruler->ReleaseMouse();
}

TEST_F(RulerTest, AClickInTheTextMakesThatLineCurrent)
{
    const wxRect box = ruler->getTextBox();
    const int h = ruler->getCharHeight();
    const int y = box.GetTop() + 2 + h + h / 2;  // inside the second line
    mouse(wxEVT_LEFT_DOWN, box.GetLeft() + 10, y, true);
    mouse(wxEVT_LEFT_UP, box.GetLeft() + 10, y, false);
    settle();
    EXPECT_EQ(1, ruler->getCurrentLine());
    EXPECT_EQ(1, changes);
    EXPECT_TRUE(ruler->getMarkers().empty()) << "a click in the text sets no marker";

    // Below the last line: nothing changes.
    const int below = box.GetTop() + 2 + 5 * h + h / 2;
    mouse(wxEVT_LEFT_DOWN, box.GetLeft() + 10, below, true);
    mouse(wxEVT_LEFT_UP, box.GetLeft() + 10, below, false);
    settle();
    EXPECT_EQ(1, ruler->getCurrentLine());
    EXPECT_EQ(1, changes);
}

TEST_F(RulerTest, DisabledRulerTakesNoMarkers)
{
    ruler->Enable(false);
    drag(7, 7);
    EXPECT_TRUE(ruler->getMarkers().empty());
    EXPECT_EQ(0, changes);
    ruler->Enable(true);
}

TEST_F(RulerTest, MouseBeforeAnyPaintOrTextIsSafe)
{
    // A fresh control that was never painted and holds no text.
    auto* fresh = new wxFixWidthImportCtrl(frame, wxID_ANY);
    EXPECT_GT(fresh->getCharWidth(), 0);
    EXPECT_GT(fresh->getTextBox().GetTop(), 0);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    fresh->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(0, fresh->getFirstLine());
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(40, 10));
    fresh->GetEventHandler()->ProcessEvent(up);
    EXPECT_TRUE(fresh->getMarkers().empty());
    fresh->Destroy();
}

// The drag feedback as the control draws it: at the new place in the marker colour,
// and gone from the old place. It is drawn by the paint handler, since GTK 3 has no
// XOR drawing that would erase it again; a drag refreshes only the strips at the
// old and the new place.
TEST_F(RulerTest, DragFeedbackIsDrawnAtTheNewPlaceOnly)
{
    const wxColour markerColour(182, 17, 0);
    ruler->setMarkerColour(182, 17, 0);
    auto colourAt = [this](int x, int y) {
        const wxSize size = ruler->GetClientSize();
        wxBitmap bitmap(size.x, size.y);
        {
            wxMemoryDC memory(bitmap);
            ruler->render(memory);
        }
        wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const int lineY = ruler->getTextBox().GetTop() - 2;  // on the marker line, above the box

    press(5);
    dragTo(9);
    EXPECT_EQ(markerColour, colourAt(columnX(9), lineY));
    dragTo(12);
    EXPECT_EQ(markerColour, colourAt(columnX(12), lineY));
    EXPECT_NE(markerColour, colourAt(columnX(9), lineY)) << "the old feedback stayed";
    // Off the text: no feedback anywhere.
    mouse(wxEVT_MOTION, 0, rulerY(), true);
    EXPECT_NE(markerColour, colourAt(columnX(12), lineY));
    dragTo(12);
    release(12);
    EXPECT_EQ(markerColour, colourAt(columnX(12), lineY)) << "the placed marker is drawn";
    ruler->Enable(false);
    EXPECT_NE(markerColour, colourAt(columnX(12), lineY)) << "a disabled ruler shows no markers";
}

TEST_F(RulerTest, WheelAndScrollBarsMoveTheView)
{
    wxString text;
    for (int i = 0; i < 200; ++i)
        text += wxString::Format("line %03d with some more text to be wide enough\n", i);
    ruler->setText(text);
    auto wheel = [this](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(ruler);
        ruler->GetEventHandler()->ProcessEvent(event);
    };
    wheel(-360);
    EXPECT_EQ(3, ruler->getFirstLine());
    wheel(+120 * 10);
    EXPECT_EQ(0, ruler->getFirstLine()) << "not above the first line";
    wheel(-120 * 1000);
    EXPECT_GT(ruler->getFirstLine(), 100);
    EXPECT_LT(ruler->getFirstLine(), 200) << "the last page stays in view";

    // A scroll of the horizontal bar (id 2) moves the first column.
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, 2, 7, wxHORIZONTAL);
    scroll.SetEventObject(ruler);
    ruler->GetEventHandler()->ProcessEvent(scroll);
    EXPECT_EQ(7, ruler->getFirstColumn());
    // Markers count from the first column shown: boundary 3 on screen is position 10.
    drag(3, 3);
    EXPECT_EQ((Markers{10}), ruler->getMarkers());
}
