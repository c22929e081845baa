/*
 * get hands out one function-local StyleGuideMSW, built on the first call. Every metric goes
 * through dluX or dluY, and these first call measureFont. measureFont runs the injected Measure
 * once and caches the average letter width and line height. byOrientation and byDirection pick the
 * axis from an exact wx flag. makeButtonSizer lays out buttons using the horizontal button
 * spacing.
 */
#include "toolkit/StyleGuide.h"

#include "toolkit/TextMeasurer.h"

#include <wx/defs.h>
#include <wx/sizer.h>

StyleGuide* StyleGuide::get()
{
    // Initialised once on first use and kept until the process exits.
    static StyleGuideMSW guide;
    return &guide;
}

StyleGuideMSW::StyleGuideMSW()
    : StyleGuideMSW(measureInDefaultGuiFont)
{
}

StyleGuideMSW::StyleGuideMSW(Measure measure)
    : avgCharWidth(0), charHeight(0), measured(false), measure(std::move(measure))
{
}

void StyleGuideMSW::measureFont()
{
    if (measured)
        return;
    // All 52 letters, measured in one string, average out the difference between upper and lower
    // case widths.
    const wxString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int count = static_cast<int>(letters.length());
    wxSize size = measure(letters);
    // The average letter width, rounded to the nearest pixel with halves rounded up.
    avgCharWidth = (size.x + count / 2) / count;
    charHeight = size.y;
    // Set only after measuring, so a later font change is never picked up.
    measured = true;
}

int StyleGuideMSW::dluX(int n)
{
    measureFont();
    // Multiplies before dividing to keep precision: a 7 px average letter with n = 7 gives 49 / 4
    // = 12 px.
    return n * avgCharWidth / 4;
}

int StyleGuideMSW::dluY(int n)
{
    measureFont();
    // A 16 px line with n = 3 gives 48 / 8 = 6 px.
    return n * charHeight / 8;
}

int StyleGuideMSW::byOrientation(int orientation, int units)
{
    if (orientation == wxHORIZONTAL)
        return dluX(units);
    if (orientation == wxVERTICAL)
        return dluY(units);
    // Any other value, including combined flags, gives no space.
    return 0;
}

int StyleGuideMSW::byDirection(int direction, int units)
{
    if (direction == wxLEFT || direction == wxRIGHT)
        return dluX(units);
    if (direction == wxTOP || direction == wxBOTTOM)
        return dluY(units);
    return 0;
}

wxBoxSizer* StyleGuideMSW::makeButtonSizer(wxWindow* affirmative, wxWindow* negative,
                                           wxWindow* other)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(0, 0, 1);  // pushes the buttons to the right-hand end
    int gap = buttonSpacing(wxHORIZONTAL);
    if (affirmative)
    {
        sizer->Add(affirmative);
        // A spacer goes only between two present buttons, so no gap trails the last one.
        if (other || negative)
            sizer->Add(gap, gap);
    }
    if (other)
    {
        sizer->Add(other);
        if (negative)
            sizer->Add(gap, gap);
    }
    if (negative)
        sizer->Add(negative);
    return sizer;
}

int StyleGuideMSW::buttonSpacing(int orientation) { return byOrientation(orientation, 4); }
int StyleGuideMSW::unitWidth() { return dluX(1); }
int StyleGuideMSW::threeUnitHeight() { return dluY(3); }
int StyleGuideMSW::threeUnitWidth() { return dluX(3); }
int StyleGuideMSW::dialogMargin(int direction) { return byDirection(direction, 7); }
int StyleGuideMSW::narrowMargin(int direction) { return byDirection(direction, 4); }
int StyleGuideMSW::iconTextSpacing() { return dluX(12); }
int StyleGuideMSW::paragraphSpacing() { return dluY(8); }
int StyleGuideMSW::narrowSpacing(int orientation) { return byOrientation(orientation, 4); }
int StyleGuideMSW::sectionSpacing(int orientation) { return byOrientation(orientation, 7); }
// A plain pixel count that does not scale with the font.
int StyleGuideMSW::fixedValue() { return 10; }
