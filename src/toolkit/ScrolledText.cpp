/*
 * Shows read-only labels stacked in a vertical box sizer inside a window that scrolls only
 * vertically. Each addLabel sizes the window to all its text, so it never scrolls until a dialog
 * calls limitHeight with the room it has. limitHeight sets the minimum size, virtual size and
 * scroll rate together and records whether scrolling is on. scrollPages relies on the scroll rate
 * that limitHeight set.
 */
#include "toolkit/ScrolledText.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

ScrolledText::ScrolledText(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxBORDER_NONE, "scrolledText")
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // The horizontal bar is never shown; the vertical one appears only when the text overflows.
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
}

ScrolledText::~ScrolledText() = default;

wxStaticText* ScrolledText::addLabel(const wxString& text, const wxFont& font, int gap)
{
    auto* label = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, 0, "staticText");
    label->SetFont(font);
    label->SetLabelText(text);
    // The gap spacer goes only between labels, never above the first.
    if (gap > 0 && !GetSizer()->IsEmpty())
        GetSizer()->Add(gap, gap);
    GetSizer()->Add(label, 0, wxEXPAND);
    // Limiting to the full text height never scrolls, so the window grows to fit every label.
    limitHeight(getTextSize().y);
    return label;
}

wxSize ScrolledText::getTextSize() const
{
    return GetSizer()->CalcMin();
}

void ScrolledText::limitHeight(int height)
{
    const wxSize text = getTextSize();
    scrolling = text.y > height;
    if (!scrolling)
    {
        SetScrollRate(0, 0);
        SetMinSize(text);
    }
    else
    {
        // The scrollbar takes its width beside the text, not from it.
        const int bar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 0);
        // At least one pixel, so the scroll rate and the minimum height are never zero.
        const int line = std::max(GetCharHeight(), 1);
        SetScrollRate(0, line);
        SetMinSize(wxSize(text.x + bar, std::max(height, line)));
    }
    SetVirtualSize(text);
    FitInside();
}

void ScrolledText::scrollPages(int pages)
{
    if (!scrolling)
        return;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY <= 0)
        return;
    // One line less than a screenful keeps a line of context: a 200 px client area with 16 px
    // units gives 12 - 1 = 11 units.
    const int page = std::max(GetClientSize().y / unitY - 1, 1);
    // -1 leaves the horizontal position as it is; the 0 floor stops paging up past the top.
    Scroll(-1, std::max(GetViewStart().y + pages * page, 0));
}
