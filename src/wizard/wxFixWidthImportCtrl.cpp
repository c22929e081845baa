/*
 * Shows plain text in a fixed-width font under a ruler and lets the user set column markers on the
 * character boundaries, for splitting fixed-width records into fields. setText splits and
 * tab-expands the text into lines, setMarkers takes boundary positions, and both post a change
 * event; mouse presses in the ruler add, move or drop markers, while a click in the text box picks
 * the current line. firstLine and firstColumn are the scroll offsets shared by the painting, the
 * mouse hit-testing and the two scroll bars. The scroll bars are laid out by hand on each size
 * change, and getTextBox derives the text area from the same sizes, so the bars must be laid out
 * before the area is used.
 */
#include "wizard/wxFixWidthImportCtrl.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(wxEVT_FIXWIDTH_CHANGED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxFixWidthImportCtrl, wxControl);

namespace
{
enum { verticalBarId = 1, horizontalBarId = 2 };
// The ruler band above the text box.
constexpr int rulerHeight = 32;
} // namespace

wxBEGIN_EVENT_TABLE(wxFixWidthImportCtrl, wxControl)
    EVT_PAINT(wxFixWidthImportCtrl::OnPaint)
    EVT_MOUSE_EVENTS(wxFixWidthImportCtrl::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(wxFixWidthImportCtrl::OnMouseCaptureLost)
    EVT_COMMAND_SCROLL(verticalBarId, wxFixWidthImportCtrl::OnScroll)
    EVT_COMMAND_SCROLL(horizontalBarId, wxFixWidthImportCtrl::OnScroll)
wxEND_EVENT_TABLE()

wxFixWidthImportCtrl::wxFixWidthImportCtrl() = default;

wxFixWidthImportCtrl::wxFixWidthImportCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

wxFixWidthImportCtrl::~wxFixWidthImportCtrl() = default;

bool wxFixWidthImportCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                  const wxSize& size, long style, const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, wxDefaultSize, style, wxDefaultValidator, name))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    // Both bars are created before their sizes are read, because the text box and the best size
    // leave room for them.
    horizontalBar = new wxScrollBar(this, horizontalBarId, wxDefaultPosition, wxDefaultSize,
                                    wxSB_HORIZONTAL, wxDefaultValidator, "scrollBar");
    verticalBar = new wxScrollBar(this, verticalBarId, wxDefaultPosition, wxDefaultSize,
                                  wxSB_VERTICAL, wxDefaultValidator, "scrollBar");
    horizontalBarHeight = horizontalBar->GetBestSize().GetHeight();
    verticalBarWidth = verticalBar->GetBestSize().GetWidth();

    const int pointSize = GetFont().GetPointSize();
    textFont = wxFont(pointSize, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                      false, wxEmptyString);
    rulerFont = wxFont(static_cast<int>(pointSize * 0.88), wxFONTFAMILY_MODERN,
                       wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString);
    // Measured once, so that a mouse event before the first paint has sound values.
    GetTextExtent("W", &charWidth, &charHeight, nullptr, nullptr, &textFont);
    // A zero extent would make every later division by the character width or height fail.
    charWidth = std::max(charWidth, 1);
    charHeight = std::max(charHeight, 1);

    // Only a width or height given as -1 falls back to the best size; any other value given is
    // kept.
    wxSize initial = size;
    const wxSize best = DoGetBestSize();
    if (initial.x == -1)
        initial.x = best.x;
    if (initial.y == -1)
        initial.y = best.y;
    SetInitialSize(initial);
    layoutBars(initial.x, initial.y);
    updateScrollBars();
    return true;
}

void wxFixWidthImportCtrl::setMarkerColour(unsigned char red, unsigned char green,
                                           unsigned char blue)
{
    markerColour = wxColour(red, green, blue);
    Refresh();
}

// Each part before an LF, CRLF or lone CR becomes a line. With tabWidth 8, a tab after "abc"
// appends 5 spaces so the next character starts at column 8. A tabWidth of 0 drops tabs, and a
// negative one keeps them as characters.
void wxFixWidthImportCtrl::setText(const wxString& text)
{
    lines.clear();
    longestLine = 0;
    wxString line;
    bool afterCr = false;
    auto endLine = [&] {
        longestLine = std::max(longestLine, static_cast<int>(line.length()));
        lines.push_back(line);
        line.clear();
    };
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar ch = *it;
        if (ch == '\n')
        {
            endLine();
            afterCr = false;
            continue;
        }
        if (afterCr)
            endLine();  // a CR not followed by LF ends its line by itself
        afterCr = (ch == '\r');
        if (afterCr)
            continue;
        if (ch == '\t' && tabWidth >= 0)
        {
            if (tabWidth > 0)
                line.append(static_cast<size_t>(tabWidth) - line.length() % tabWidth, ' ');
            continue;
        }
        line += ch;
    }
    if (afterCr)
        endLine();
    // A final line without a line break still counts, but a trailing break adds no empty line:
    // "a\n" gives one line.
    if (!line.empty())
        endLine();

    // New text makes the old scroll offsets, current line and any drag meaningless, so they all
    // start over.
    dragMode = dragNone;
    feedbackShown = false;
    markersAtPress.clear();
    currentLine = firstLine = firstColumn = 0;
    updateScrollBars();
    Refresh();
    sendChangeEvent();
}

// Positions are kept sorted and unique, so {5, 3, 5} becomes {3, 5}; the mouse code depends on
// that order when it inserts with lower_bound.
void wxFixWidthImportCtrl::setMarkers(const std::vector<int>& positions)
{
    markers = positions;
    std::sort(markers.begin(), markers.end());
    markers.erase(std::unique(markers.begin(), markers.end()), markers.end());
    Refresh();
    sendChangeEvent();
}

bool wxFixWidthImportCtrl::Enable(bool enable)
{
    // wxControl::Enable returns false when the state does not change, so a repaint happens only on
    // a real change.
    if (!wxControl::Enable(enable))
        return false;
    Refresh();
    return true;
}

bool wxFixWidthImportCtrl::getFeedback(int& x) const
{
    if (!feedbackShown)
        return false;
    x = feedbackX;
    return true;
}

// The right edge is the client width less the vertical bar and three margins, and the bottom is
// the client height less the horizontal bar and three margins. Both are clamped so that a very
// small control gives an empty box rather than an inverted one.
wxRect wxFixWidthImportCtrl::getTextBox() const
{
    // From the bars' layout for the current size, so it is sound before any paint.
    const wxSize size = GetClientSize();
    const int left = margin;
    const int right = (size.x - verticalBarWidth - 2 * margin) - margin;
    const int top = margin + rulerHeight;
    const int bottom = (size.y - horizontalBarHeight - 2 * margin) - margin;
    return wxRect(wxPoint(left, top), wxPoint(std::max(left, right), std::max(top, bottom)));
}

wxSize wxFixWidthImportCtrl::DoGetBestSize() const
{
    const int pointSize = textFont.IsOk() ? textFont.GetPointSize() : GetFont().GetPointSize();
    // Until Create has made the bars there is nothing to add their sizes to, so the estimate
    // leaves them out.
    if (!horizontalBar || !verticalBar)
        return wxSize(30 * pointSize, 3 * pointSize + rulerHeight);
    const wxSize hBest = horizontalBar->GetBestSize();
    const wxSize vBest = verticalBar->GetBestSize();
    return wxSize(hBest.x + verticalBarWidth + 30 * pointSize,
                  vBest.y + horizontalBarHeight + 3 * pointSize + rulerHeight);
}

// Every resize lays the bars out again and sets their ranges anew, since the number of visible
// columns and lines depends on the new size.
void wxFixWidthImportCtrl::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    const wxSize size = GetClientSize();
    layoutBars(size.x, size.y);
    updateScrollBars();
    Refresh();
}

// A move with a size change can bypass DoSetSize, so the bars follow here too.
void wxFixWidthImportCtrl::DoMoveWindow(int x, int y, int width, int height)
{
    wxControl::DoMoveWindow(x, y, width, height);
    layoutBars(width, height);
}

// The horizontal bar runs along the bottom, ending short of the vertical bar. The vertical bar
// starts just under the ruler and ends above the horizontal bar.
void wxFixWidthImportCtrl::layoutBars(int width, int height)
{
    if (!horizontalBar || !verticalBar)
        return;
    const int m = margin;
    // A control squeezed smaller than its bars still gives them a size of at least 1.
    horizontalBar->SetSize(m, height - horizontalBarHeight - 2 * m,
                           std::max(1, width - verticalBarWidth - 3 * m), horizontalBarHeight);
    verticalBar->SetSize(width - verticalBarWidth - 2 * m, rulerHeight - m, verticalBarWidth,
                         std::max(1, height - horizontalBarHeight - 2 * m - rulerHeight));
}

// Visible columns and lines are measured from the bars' positions, so layoutBars must have run
// first. With 100 lines and room for 20, the thumb is 20 and the range 100, so the first line goes
// up to 80.
void wxFixWidthImportCtrl::updateScrollBars()
{
    if (!horizontalBar || !verticalBar)
        return;
    const int m = margin;
    const int visibleColumns = std::max(1, (verticalBar->GetPosition().x - 4 * m) / charWidth);
    const int columnThumb = std::min(visibleColumns, longestLine == 0 ? 1 : longestLine);
    // The range of longestLine + 1 columns lets the view scroll far enough to show the boundary
    // after the last character.
    horizontalBar->SetScrollbar(firstColumn, columnThumb, longestLine + 1, columnThumb - 1);

    const int lineCount = static_cast<int>(lines.size());
    const int visibleLines = std::max(
        1, (horizontalBar->GetPosition().y - 4 * m - rulerHeight) / charHeight);
    const int lineThumb = std::min(visibleLines, lineCount == 0 ? 1 : lineCount);
    // Empty text still gives the bar a range of 1 and a thumb of 1.
    verticalBar->SetScrollbar(firstLine, lineThumb, lineCount == 0 ? 1 : lineCount,
                              lineThumb - 1);
}

// The event is posted rather than processed, so handlers run only after the current call has
// returned and the control's state is complete.
void wxFixWidthImportCtrl::sendChangeEvent()
{
    wxCommandEvent event(wxEVT_FIXWIDTH_CHANGED, GetId());
    event.SetEventObject(this);
    wxPostEvent(this, event);
}

// The strip is 9 pixels wide, centred on x. It reaches 4 pixels past the marker line's top and the
// box bottom, which covers the 6-pixel circle and the line.
wxRect wxFixWidthImportCtrl::markerRect(int x) const
{
    const int bottom = getTextBox().GetBottom();
    return wxRect(x - 4, markerLineTop() - 4, 9, bottom - markerLineTop() + 9);
}

void wxFixWidthImportCtrl::drawMarker(wxDC& dc, int x) const
{
    dc.SetPen(wxPen(markerColour, 1, wxPENSTYLE_SOLID));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLine(x, getTextBox().GetBottom(), x, markerLineTop());
    dc.DrawEllipse(x - 3, markerLineTop() - 3, 6, 6);
}

// The drag feedback is drawn by the paint handler, not in XOR mode: the toolkit's
// GTK 3 drawing has no bitwise XOR (its "XOR" is a compositing mode that blackens
// what it should restore). Showing or moving it refreshes only the thin strips at
// the old and the new place, so a drag costs no more than the XOR drawing would.
void wxFixWidthImportCtrl::showFeedback(int x)
{
    feedbackX = x;
    feedbackShown = true;
    RefreshRect(markerRect(x), false);
}

void wxFixWidthImportCtrl::hideFeedback()
{
    if (!feedbackShown)
        return;
    feedbackShown = false;
    RefreshRect(markerRect(feedbackX), false);
}

void wxFixWidthImportCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    render(dc);
}

// Painting is const and reads only the state, so a repaint during a drag (from showFeedback or
// from an expose) shows exactly what the mouse code has set.
void wxFixWidthImportCtrl::render(wxDC& dc) const
{
    const bool enabled = IsEnabled();
    const wxColour textColour = enabled ? *wxBLACK : wxColour(128, 128, 128);
    const wxPen& pen = enabled ? *wxBLACK_PEN : *wxGREY_PEN;

    // The whole client area first: the background style leaves it to us.
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();

    const wxRect box = getTextBox();
    const int left = box.GetLeft(), right = box.GetRight();
    const int top = box.GetTop(), bottom = box.GetBottom();
    const int m = margin;
    dc.SetPen(pen);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(left, top, right - left, bottom - top);

    // The ruler: a tick per character boundary, long at multiples of 5, and the
    // numbers 10, 20, ... over the boundaries they name.
    const int c = charWidth;
    dc.SetFont(rulerFont);
    dc.SetTextForeground(textColour);
    // Each pass draws the boundary before the character in column k. With firstColumn 0, the pass
    // for k = 9 centres "10" over x + c, which is the boundary after the tenth character.
    for (int x = left + m, k = firstColumn; x < right - c / 3; x += c, ++k)
    {
        dc.DrawLine(x, 22, x, (k % 5 == 0) ? 15 : 17);
        if ((k + 1) % 10 == 0 && x < right - c)
        {
            const wxString number = wxString::Format("%d", k + 1);
            const int width = dc.GetTextExtent(number).x;
            dc.DrawText(number, x + c - width / 2, 2);
        }
    }

    // Only the visible lines, and of each only the visible columns.
    dc.SetFont(textFont);
    const int h = charHeight;
    // One column fewer than would fit, so the last character never touches the box's right border.
    const int maxChars = std::max(0, (right - left - 2 * m) / c - 1);
    int y = top + m;
    for (size_t i = static_cast<size_t>(firstLine); i < lines.size() && y <= bottom - m - h;
         ++i, y += h)
    {
        dc.SetTextForeground(static_cast<int>(i) == currentLine ? currentLineColour
                                                                : textColour);
        if (static_cast<size_t>(firstColumn) < lines[i].length())
            dc.DrawText(lines[i].Mid(firstColumn, maxChars), left + m, y);
    }

    if (enabled)
    {
        for (int p : markers)
        {
            // A marker at boundary 12, with firstColumn 2 and 8-pixel characters, is drawn 80
            // pixels right of the text start.
            const int x = (p - firstColumn) * c + left + m;
            if (x < right - c / 3)
                drawMarker(dc, x);
        }
        // A repaint in the middle of a drag (an expose, a resize) keeps the marker
        // being dragged on screen and the drag going.
        if (dragMode == dragMarker && feedbackShown)
            drawMarker(dc, feedbackX);
    }
}

void wxFixWidthImportCtrl::OnMouse(wxMouseEvent& event)
{
    // One notch of the wheel scrolls one line. A rotation of -240 with a delta of 120 moves two
    // lines down, clamped so the thumb stays inside the range. A drag holding the capture ignores
    // the wheel.
    if (event.GetEventType() == wxEVT_MOUSEWHEEL && !captured)
    {
        const int delta = event.GetWheelDelta();
        if (delta == 0)
            return;
        int line = firstLine - event.GetWheelRotation() / delta;
        const int bound = verticalBar->GetRange() - verticalBar->GetThumbSize();
        line = std::max(0, std::min(line, std::max(0, bound)));
        if (line != firstLine)
        {
            firstLine = line;
            verticalBar->SetThumbPosition(line);
            Refresh();
        }
        return;
    }

    const wxRect box = getTextBox();
    const int left = box.GetLeft(), right = box.GetRight();
    const int top = box.GetTop(), bottom = box.GetBottom();
    const int x = event.GetX(), y = event.GetY();
    const int c = charWidth;
    // The pointer snaps to the nearest boundary. An offset of 13 pixels with 8-pixel characters
    // gives 13/8 + 0.5 = 2.125, so k is 2. Only boundaries strictly inside the longest line are
    // valid for a marker.
    const int k = static_cast<int>(std::trunc(static_cast<double>(x - left - margin) / c + 0.5));
    const int p = k + firstColumn;
    const int xs = c * k + margin + left;
    const bool onBoundary = left <= xs && xs <= right && 1 <= p && p < longestLine;
    bool repaint = false;

    // Every mouse event clears the old feedback first; a drag that is still valid shows it again
    // at the new place.
    hideFeedback();

    if (event.LeftDown())
    {
        if (!captured)
            CaptureMouse();
        captured = true;
        // A press inside the text box starts a line pick. A press in the ruler above it, on a
        // valid boundary of an enabled control, starts a marker drag.
        if (x >= left && y >= top)
            dragMode = dragText;
        else if (x >= left && x <= right && 1 <= p && p < longestLine && IsEnabled())
        {
            dragMode = dragMarker;
            // The markers are saved before an existing marker at this boundary is removed. This
            // lets a drag move that marker and lets a lost capture restore it.
            markersAtPress = markers;
            auto picked = std::find(markers.begin(), markers.end(), p);
            if (picked != markers.end())
                markers.erase(picked);
            // The marker being moved (or added) shows where it would land.
            showFeedback(xs);
        }
        else
            dragMode = dragNone;
    }
    else if (event.Dragging() && event.LeftIsDown() && dragMode == dragMarker)
    {
        if (onBoundary)
            showFeedback(xs);
    }
    else if (event.LeftUp())
    {
        // After a lost capture the toolkit holds none for us to release.
        if (captured && HasCapture())
            ReleaseMouse();
        captured = false;
        SetFocus();
        repaint = true;
        if (dragMode == dragMarker)
        {
            // A release anywhere but on a boundary of the text drops the marker.
            if (onBoundary)
            {
                // The insert keeps the markers sorted and unique. A marker that was picked up and
                // released off a boundary stays removed.
                auto at = std::lower_bound(markers.begin(), markers.end(), p);
                if (at == markers.end() || *at != p)
                    markers.insert(at, p);
            }
            // The change event is sent only when the markers really differ, so putting a marker
            // back where it was posts none.
            if (markers != markersAtPress)
                sendChangeEvent();
            markersAtPress.clear();
        }
        else if (dragMode == dragText && left <= x && x <= right && top <= y && y <= bottom)
        {
            // The release line comes from the pointer's height. It is accepted only up to the last
            // fully visible line and within the text, and only when it differs from the current
            // line.
            const int line = static_cast<int>(
                std::trunc(static_cast<double>(y - top - margin) / charHeight)) + firstLine;
            const int lastVisible = static_cast<int>(std::trunc(
                static_cast<double>(bottom - top - margin) / charHeight - 0.5)) + firstLine;
            if (line != currentLine && line >= 0 && line <= lastVisible
                && line < static_cast<int>(lines.size()))
            {
                currentLine = line;
                sendChangeEvent();
            }
        }
        dragMode = dragNone;
    }

    if (repaint)
        Refresh();
}

void wxFixWidthImportCtrl::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The user switched windows in the middle of a drag: it ends as if it never began.
    captured = false;
    // Only a marker drag changed the markers; they go back to the saved copy from the press.
    if (dragMode == dragMarker)
    {
        markers = markersAtPress;
        markersAtPress.clear();
    }
    dragMode = dragNone;
    feedbackShown = false;
    Refresh();
}

void wxFixWidthImportCtrl::OnScroll(wxScrollEvent& event)
{
    const wxEventType type = event.GetEventType();
    // The end of a thumb drag sends a release and then a change for one position.
    if (lastScrollEventType == wxEVT_SCROLL_THUMBRELEASE && type == wxEVT_SCROLL_CHANGED)
    {
        lastScrollEventType = type;
        SetFocus();
        return;
    }
    lastScrollEventType = type;
    // One handler serves both bars: the event's id picks which scroll offset the position updates.
    int& first = (event.GetId() == horizontalBarId) ? firstColumn : firstLine;
    if (first != event.GetPosition())
    {
        first = event.GetPosition();
        Refresh();
    }
    // Focus returns to the control after each scroll.
    SetFocus();
}
