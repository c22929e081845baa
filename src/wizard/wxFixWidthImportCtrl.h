#pragma once

#include <wx/control.h>
#include <wx/font.h>
#include <wx/scrolbar.h>

#include <vector>

// Posted whenever the text, the markers or the current line of a
// wxFixWidthImportCtrl changed; a command event, so it reaches the parents.
wxDECLARE_EVENT(wxEVT_FIXWIDTH_CHANGED, wxCommandEvent);

// The ruler of the fixed-width page: a sample of the file as lines of fixed-pitch
// text under a character ruler, on which the user sets the column boundaries. A
// click on the ruler adds a marker, a marker is dragged to another boundary, and
// dragged off the text it is removed. A marker at p means that a field starts at the
// character with index p of every record. Knows nothing of files or settings.
class wxFixWidthImportCtrl : public wxControl
{
public:
    wxFixWidthImportCtrl();
    wxFixWidthImportCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxNO_BORDER,
                         const wxString& name = "wxFixWidthImportCtrl");
    ~wxFixWidthImportCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxNO_BORDER,
                const wxString& name = "wxFixWidthImportCtrl");

    // How the next setText treats TAB: -1 keeps it, 0 drops it, n > 0 expands it to
    // the next multiple of n columns.
    void setTabWidth(int n) { tabWidth = n; }
    void setMarkerColour(unsigned char red, unsigned char green, unsigned char blue);
    // Replaces the lines; LF, CR LF and a lone CR end a line.
    void setText(const wxString& text);
    // Replaces the markers by the positions, sorted, without duplicates.
    void setMarkers(const std::vector<int>& positions);
    const std::vector<int>& getMarkers() const { return markers; }

    bool Enable(bool enable = true) override;

    // What is shown, for the page and for tests.
    const std::vector<wxString>& getLines() const { return lines; }
    int getLongestLine() const { return longestLine; }
    int getCurrentLine() const { return currentLine; }
    int getFirstLine() const { return firstLine; }
    int getFirstColumn() const { return firstColumn; }
    // The text box (left, top, right, bottom as x, y, right, bottom of the rect);
    // the band above it is the ruler.
    wxRect getTextBox() const;
    int getCharWidth() const { return charWidth; }
    int getCharHeight() const { return charHeight; }
    // The x of the character boundary in front of visible column k.
    int boundaryX(int k) const { return charWidth * k + margin + getTextBox().GetLeft(); }
    bool isDraggingMarker() const { return dragMode == dragMarker; }
    // Where the drag feedback marker stands, when one is shown.
    bool getFeedback(int& x) const;
    // Draws the control as its paint handler does (the whole client area).
    void render(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    void DoMoveWindow(int x, int y, int width, int height) override;

private:
    enum DragMode { dragNone = 0, dragMarker = 1, dragText = 2 };

    void layoutBars(int width, int height);
    void updateScrollBars();
    void sendChangeEvent();
    void drawMarker(wxDC& dc, int x) const;
    wxRect markerRect(int x) const;
    void showFeedback(int x);
    void hideFeedback();
    int markerLineTop() const { return 27; }

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnScroll(wxScrollEvent& event);

    wxScrollBar* horizontalBar = nullptr;  // id 2: columns
    wxScrollBar* verticalBar = nullptr;    // id 1: lines
    int horizontalBarHeight = 0;
    int verticalBarWidth = 0;
    std::vector<wxString> lines;
    int longestLine = 0;
    int tabWidth = -1;
    wxFont textFont;
    wxFont rulerFont;
    int charWidth = 1;   // of the text font, measured when created
    int charHeight = 1;
    wxColour markerColour{0, 255, 0};
    wxColour currentLineColour{0, 0, 255};
    std::vector<int> markers;          // ascending, no duplicates
    std::vector<int> markersAtPress;   // the markers when the current drag began
    int firstColumn = 0;
    int firstLine = 0;
    int currentLine = 0;
    int margin = 2;
    wxEventType lastScrollEventType = wxEVT_NULL;
    int feedbackX = 0;
    bool feedbackShown = false;
    bool captured = false;
    int dragMode = dragNone;

    wxDECLARE_DYNAMIC_CLASS(wxFixWidthImportCtrl);
    wxDECLARE_EVENT_TABLE();
};
