/*
 * Builds the About box on top of BoxDialog. The icon, heading and message go to the base
 * constructor, and then a link control is added above the buttons. The web address is also added
 * through addCopiedParagraph. The icon reaches BoxDialog through an art provider that is
 * registered on first use, so one art ID serves both the box and the width lookup.
 */
#include "app/AboutBox.h"

#include "toolkit/StyleGuide.h"

#include <wx/artprov.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>

#include "../../resources/quarnello.xpm"

namespace
{
const wxArtID programIcon = "quarnello-program-icon";

// Serves the program's icon under programIcon, so that the box shows it where a message
// box shows its kind.
class ProgramIconArt : public wxArtProvider
{
protected:
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize&) override
    {
        return id == programIcon ? wxBitmap(quarnello_xpm) : wxNullBitmap;
    }
};

const wxArtID& programIconArt()
{
    // The comma expression pushes the provider only on the first call, because a function-local
    // static is initialised once.
    static const bool provided = (wxArtProvider::PushBack(new ProgramIconArt), true);
    (void)provided;
    return programIcon;
}

wxString heading()
{
    return "Quarnello " + AboutBox::version();
}

wxString message()
{
    return _("Load data from XML, CSV and flat files into Firebird databases") + "\n\n"
        + _("Menu, toolbar and tree icons: the Quarnello icon set.") + "\n\n"
        + _("Copyright (C) 2026 the Quarnello developers");
}
} // namespace

AboutBox::AboutBox(wxWindow* parent)
    : BoxDialog(parent, programIconArt(), heading(), message(), ButtonSet(_("OK")), wxEmptyString)
{
    SetTitle(wxString::Format(_("About %s"), "Quarnello"));
    // A link button, whose label cannot be selected; it opens the address it shows.
    auto* link = new wxHyperlinkCtrl(getControlsPanel(), wxID_ANY, webSite(), webSite(),
                                     wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE,
                                     "link");
    // The link's indent is the icon's width plus the style guide's spacing between an icon and its
    // text.
    const int icon = wxArtProvider::GetBitmap(programIconArt(), wxART_MESSAGE_BOX).GetWidth();
    addAboveButtons(link, icon + StyleGuide::get()->iconTextSpacing());
    addCopiedParagraph(webSite());
}

AboutBox::~AboutBox() = default;

wxString AboutBox::version()
{
    return wxString::Format("%d.%d.%d", 1, 1, 0);
}

wxString AboutBox::webSite()
{
    return "https://quarnello.org";
}

int AboutBox::resultOf(int id) const
{
    // Any id other than wxID_OK gives 0.
    return id == wxID_OK ? wxID_OK : 0;
}
