#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxBoxSizer;
class wxWindow;

// Spacing of the program's own dialogs, in pixels converted from dialog units of the
// default GUI font (four horizontal units are one average letter, eight vertical units
// one line), and the row of dialog buttons. One instance per process.
class StyleGuide
{
public:
    // The process's one style guide; never freed by callers.
    static StyleGuide* get();

    // A new horizontal sizer: stretch space, then affirmative, other, negative
    // (each may be null) with one button gap between neighbours.
    virtual wxBoxSizer* makeButtonSizer(wxWindow* affirmative, wxWindow* negative,
                                        wxWindow* other) = 0;
    // Metrics; an orientation (wxHORIZONTAL, wxVERTICAL) or direction (wxLEFT, wxRIGHT,
    // wxTOP, wxBOTTOM) is matched exactly: combinations such as wxALL give 0.
    virtual int buttonSpacing(int orientation) = 0;
    virtual int unitWidth() = 0;
    virtual int threeUnitHeight() = 0;
    virtual int threeUnitWidth() = 0;
    virtual int dialogMargin(int direction) = 0;
    virtual int narrowMargin(int direction) = 0;
    virtual int iconTextSpacing() = 0;
    virtual int paragraphSpacing() = 0;
    virtual int narrowSpacing(int orientation) = 0;
    virtual int sectionSpacing(int orientation) = 0;
    virtual int fixedValue() = 0;
    virtual ~StyleGuide() = default;
};

// The style guide measured from the default GUI font once, on the first metric asked.
class StyleGuideMSW : public StyleGuide
{
public:
    // Gives the pixel extent of one line of text in the default GUI font.
    using Measure = std::function<wxSize(const wxString&)>;

    // Measures on the screen.
    StyleGuideMSW();
    // Measures with the given function (tests give fonts of known size).
    explicit StyleGuideMSW(Measure measure);

    wxBoxSizer* makeButtonSizer(wxWindow* affirmative, wxWindow* negative,
                                wxWindow* other) override;
    int buttonSpacing(int orientation) override;
    int unitWidth() override;
    int threeUnitHeight() override;
    int threeUnitWidth() override;
    int dialogMargin(int direction) override;
    int narrowMargin(int direction) override;
    int iconTextSpacing() override;
    int paragraphSpacing() override;
    int narrowSpacing(int orientation) override;
    int sectionSpacing(int orientation) override;
    int fixedValue() override;

    void measureFont();
    // n horizontal dialog units in pixels, rounded down.
    int dluX(int n);
    // n vertical dialog units in pixels, rounded down.
    int dluY(int n);

private:
    int byOrientation(int orientation, int units);
    int byDirection(int direction, int units);

    int avgCharWidth;
    int charHeight;
    bool measured;
    Measure measure;
};
