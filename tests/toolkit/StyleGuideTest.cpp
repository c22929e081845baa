// The style guide: dialog units from one measurement of the default GUI font, exact
// orientation/direction matching, and the button row's order and gaps.
#include "TestHarness.h"

#include "toolkit/StyleGuide.h"
#include "toolkit/TextMeasurer.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <functional>
#include <memory>

namespace
{
// A style guide whose 52-letter sample measures as given, counting measurements.
struct FakeFont
{
    int width;
    int height;
    int calls = 0;

    StyleGuideMSW guide()
    {
        return StyleGuideMSW([this](const wxString& text) {
            EXPECT_EQ(52u, text.length());
            ++calls;
            return wxSize(width, height);
        });
    }
};
}  // namespace

TEST(StyleGuide, AverageWidthRoundsHalfUp)
{
    struct Case { int extent; int expectedAverage; };
    const Case cases[] = {{337, 6}, {338, 7}, {311, 6}, {364, 7}, {52, 1}, {25, 0}};
    for (const Case& c : cases)
    {
        FakeFont font{c.extent, 13};
        StyleGuideMSW guide = font.guide();
        EXPECT_EQ(c.expectedAverage, guide.dluX(4)) << c.extent;
        EXPECT_EQ(c.expectedAverage * 3, guide.dluX(12)) << c.extent;
        EXPECT_EQ(13, guide.dluY(8)) << c.extent;
    }
}

TEST(StyleGuide, MetricsFollowTheFont)
{
    // Spacing across follows the letter width, spacing down the line height, so that
    // the dialogs grow with the user's font; only the plain number stays.
    enum Axis { across, down, neither };
    struct Metric
    {
        const char* name;
        Axis axis;
        std::function<int(StyleGuideMSW&)> of;
    };
    const Metric metrics[] = {
        {"left margin", across, [](StyleGuideMSW& g) { return g.dialogMargin(wxLEFT); }},
        {"right margin", across, [](StyleGuideMSW& g) { return g.dialogMargin(wxRIGHT); }},
        {"top margin", down, [](StyleGuideMSW& g) { return g.dialogMargin(wxTOP); }},
        {"bottom margin", down, [](StyleGuideMSW& g) { return g.dialogMargin(wxBOTTOM); }},
        {"narrow left margin", across, [](StyleGuideMSW& g) { return g.narrowMargin(wxLEFT); }},
        {"narrow bottom margin", down, [](StyleGuideMSW& g) { return g.narrowMargin(wxBOTTOM); }},
        {"icon to text", across, [](StyleGuideMSW& g) { return g.iconTextSpacing(); }},
        {"paragraphs", down, [](StyleGuideMSW& g) { return g.paragraphSpacing(); }},
        {"sections down", down, [](StyleGuideMSW& g) { return g.sectionSpacing(wxVERTICAL); }},
        {"sections across", across, [](StyleGuideMSW& g) { return g.sectionSpacing(wxHORIZONTAL); }},
        {"buttons across", across, [](StyleGuideMSW& g) { return g.buttonSpacing(wxHORIZONTAL); }},
        {"buttons down", down, [](StyleGuideMSW& g) { return g.buttonSpacing(wxVERTICAL); }},
        {"narrow across", across, [](StyleGuideMSW& g) { return g.narrowSpacing(wxHORIZONTAL); }},
        {"narrow down", down, [](StyleGuideMSW& g) { return g.narrowSpacing(wxVERTICAL); }},
        {"unit width", across, [](StyleGuideMSW& g) { return g.unitWidth(); }},
        {"three units across", across, [](StyleGuideMSW& g) { return g.threeUnitWidth(); }},
        {"three units down", down, [](StyleGuideMSW& g) { return g.threeUnitHeight(); }},
        {"plain number", neither, [](StyleGuideMSW& g) { return g.fixedValue(); }},
    };
    FakeFont normal{6 * 52, 13}, wide{12 * 52, 13}, tall{6 * 52, 26};
    StyleGuideMSW normalGuide = normal.guide(), wideGuide = wide.guide(), tallGuide = tall.guide();
    for (const Metric& metric : metrics)
    {
        SCOPED_TRACE(metric.name);
        const int base = metric.of(normalGuide);
        EXPECT_GT(base, 0);
        // Twice the size, give or take the rounding down of each.
        const int doubled = metric.axis == across ? metric.of(wideGuide) : metric.of(tallGuide);
        const int other = metric.axis == across ? metric.of(tallGuide) : metric.of(wideGuide);
        if (metric.axis == neither)
        {
            EXPECT_EQ(base, metric.of(wideGuide));
            EXPECT_EQ(base, metric.of(tallGuide));
            continue;
        }
        EXPECT_NEAR(2 * base, doubled, 1);
        EXPECT_EQ(base, other) << "follows only its own direction";
    }
}

TEST(StyleGuide, CombinedOrUnknownDirectionsGiveZero)
{
    FakeFont font{6 * 52, 13};
    StyleGuideMSW guide = font.guide();
    for (int bad : {0, int(wxALL), int(wxBOTH), wxLEFT | wxRIGHT, wxTOP | wxBOTTOM, 1})
    {
        EXPECT_EQ(0, guide.dialogMargin(bad)) << bad;
        EXPECT_EQ(0, guide.narrowMargin(bad)) << bad;
        EXPECT_EQ(0, guide.sectionSpacing(bad)) << bad;
        EXPECT_EQ(0, guide.buttonSpacing(bad)) << bad;
        EXPECT_EQ(0, guide.narrowSpacing(bad)) << bad;
    }
    // Orientations are not directions and the other way round.
    EXPECT_EQ(0, guide.dialogMargin(wxHORIZONTAL));
    EXPECT_EQ(0, guide.sectionSpacing(wxLEFT));
}

TEST(StyleGuide, FontIsMeasuredOnceAndOnlyWhenNeeded)
{
    FakeFont font{6 * 52, 13};
    StyleGuideMSW guide = font.guide();
    EXPECT_EQ(10, guide.fixedValue());
    EXPECT_EQ(0, font.calls);  // construction and the plain number measure nothing
    for (int i = 0; i < 100; ++i)
    {
        guide.dialogMargin(wxTOP);
        guide.iconTextSpacing();
    }
    EXPECT_EQ(1, font.calls);
}

TEST(StyleGuide, ScreenMeasurementIsSaneAndMatchesTheToolkitsDialogUnits)
{
    StyleGuide* guide = StyleGuide::get();
    ASSERT_EQ(guide, StyleGuide::get());
    auto* msw = dynamic_cast<StyleGuideMSW*>(guide);
    ASSERT_NE(nullptr, msw);

    const int letter = msw->dluX(4);
    const int line = msw->dluY(8);
    EXPECT_GE(letter, 3);
    EXPECT_LE(letter, 40);
    EXPECT_GE(line, 8);
    EXPECT_LE(line, 80);
    EXPECT_GT(line, letter);  // a line is taller than a letter is wide
    EXPECT_LE(guide->narrowMargin(wxLEFT), guide->dialogMargin(wxLEFT));

    // The toolkit converts a window's dialog units from the same kind of measurement
    // (though it rounds where the style guide rounds down): a dialog in the default
    // GUI font has the same base units.
    wxDialog dialog(nullptr, wxID_ANY, "units");
    dialog.SetFont(defaultGuiFont());
    EXPECT_EQ(dialog.ConvertDialogToPixels(wxSize(4, 8)), wxSize(letter, line));
    for (int n : {1, 3, 7, 12, 100})
    {
        wxSize pixels = dialog.ConvertDialogToPixels(wxSize(n, n));
        EXPECT_NEAR(pixels.x, msw->dluX(n), 1) << n;
        EXPECT_NEAR(pixels.y, msw->dluY(n), 1) << n;
    }
    // The dialog margins are seven units on every side, as the toolkit counts them.
    const wxSize seven = dialog.ConvertDialogToPixels(wxSize(7, 7));
    EXPECT_NEAR(seven.x, guide->dialogMargin(wxLEFT), 1);
    EXPECT_NEAR(seven.y, guide->dialogMargin(wxTOP), 1);
}

TEST(StyleGuide, UnitsAreRoundedDown)
{
    // Letter 7 pixels (364 / 52), line 13 pixels: a unit is 1.75 pixels across and
    // 1.625 down, and no conversion may round up.
    FakeFont font{364, 13};
    StyleGuideMSW guide = font.guide();
    struct Case { int units; int across; int down; };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 5, 4}, {5, 8, 8}, {7, 12, 11},
                          {8, 14, 13}, {100, 175, 162}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.across, guide.dluX(c.units)) << c.units;
        EXPECT_EQ(c.down, guide.dluY(c.units)) << c.units;
    }
    EXPECT_EQ(12, guide.dialogMargin(wxLEFT));
    EXPECT_EQ(11, guide.dialogMargin(wxBOTTOM));
}

namespace
{
// What a button row holds, left to right: "*" stretch, "B<id>" a button, "g<w>" a gap.
std::string describe(wxSizer* sizer)
{
    std::string text;
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if (!text.empty())
            text += " ";
        if (item->IsWindow())
            text += "B" + std::to_string(item->GetWindow()->GetId());
        else if (item->GetProportion() == 1)
            text += "*";
        else
        {
            wxSize size = item->GetMinSize();
            EXPECT_EQ(size.x, size.y);
            text += "g" + std::to_string(size.x);
        }
        EXPECT_EQ(0, item->GetBorder());
        EXPECT_EQ(0, item->GetFlag());
    }
    return text;
}
}  // namespace

TEST(StyleGuide, ButtonRowOrderAndGaps)
{
    FakeFont font{6 * 52, 13};  // a gap of 6 pixels
    StyleGuideMSW guide = font.guide();
    wxDialog dialog(nullptr, wxID_ANY, "buttons");
    auto* yes = new wxButton(&dialog, 1, "yes");
    auto* no = new wxButton(&dialog, 2, "no");
    auto* other = new wxButton(&dialog, 3, "other");

    struct Case { wxWindow* affirmative; wxWindow* negative; wxWindow* other; const char* row; };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "*"},
        {yes, nullptr, nullptr, "* B1"},
        {yes, no, nullptr, "* B1 g6 B2"},
        {nullptr, no, other, "* B3 g6 B2"},
        {yes, nullptr, other, "* B1 g6 B3"},
        {nullptr, no, nullptr, "* B2"},
        {yes, no, other, "* B1 g6 B3 g6 B2"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<wxBoxSizer> row(guide.makeButtonSizer(c.affirmative, c.negative, c.other));
        EXPECT_EQ(wxHORIZONTAL, row->GetOrientation());
        EXPECT_EQ(c.row, describe(row.get()));
        EXPECT_EQ(&dialog, yes->GetParent());  // placed, not reparented
    }
}
