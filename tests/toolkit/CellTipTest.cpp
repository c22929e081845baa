// The tooltip of a cut cell: the text wrapped as a box's message, no taller than the
// room it is given, an ellipsis where it is cut.
#include "TestHarness.h"

#include "toolkit/CellTip.h"
#include "toolkit/TextMeasurer.h"

#include <wx/settings.h>

TEST(CellTip, ATextLongerThanTheRoomIsWrappedAndCutWithAnEllipsis)
{
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    ScreenTextMeasurer measure(font);
    const wxSize room(1000, 20 * measure.extent("Wy").y);

    wxString value;
    for (int i = 0; value.length() < 9000; ++i)
        value += wxString::Format("note%d,", i);
    const wxString tip = cellTip(value, font, room);
    const wxSize shown = measure.multiLineExtent(tip);
    EXPECT_LE(shown.x, room.x);
    EXPECT_LE(shown.y, room.y);
    EXPECT_EQ(wxString::FromUTF8("\xe2\x80\xa6"), tip.Right(1));
    wxString joined = tip.Left(tip.length() - 1);
    joined.Replace("\n", "");
    EXPECT_GT(joined.length(), 500u);
    EXPECT_TRUE(value.StartsWith(joined)) << tip;

    // A text that fits is only wrapped.
    const wxString shortValue = "a value with a few words";
    EXPECT_EQ(shortValue, cellTip(shortValue, font, room));
}
