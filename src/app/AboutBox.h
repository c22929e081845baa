#pragma once

#include "toolkit/BoxDialog.h"

// The About box: the program's icon, its name and version, what it does, the credits
// of its icons, the copyright and a link to its web site that shows its own address.
// It is a box of the program's own (see BoxDialog), not the toolkit's About dialog,
// whose description GTK shows in a selectable label that a click and a key can crash:
// no click or key on its text harms, Ctrl+C and the context menu's Copy give its whole
// text (the web address included), and OK, Esc and the title bar's close box close it.
class AboutBox : public BoxDialog
{
public:
    explicit AboutBox(wxWindow* parent);
    ~AboutBox() override;

    // "1.1.0".
    static wxString version();
    // The address that the link shows and opens.
    static wxString webSite();

private:
    int resultOf(int id) const override;
};
