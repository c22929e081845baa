#include "toolkit/BoxDialog.h"

#include "toolkit/MessageBox.h"
#include "toolkit/ScreenRoom.h"
#include "toolkit/ScrolledText.h"
#include "toolkit/StyleGuide.h"
#include "toolkit/TextWrap.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

BoxDialog::BoxDialog(wxWindow* parent, const wxArtID& art, const wxString& heading,
                     const wxString& message, const ButtonSet& buttons,
                     const wxString& checkBoxLabel)
    : BaseDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      texts(nullptr),
      checkBox(nullptr),
      hasCancelButton(false)
{
    StyleGuide* guide = StyleGuide::get();
    wxPanel* panel = getControlsPanel();

    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    if (!art.empty())
    {
        topRow->Add(new wxStaticBitmap(panel, wxID_ANY,
                                       wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX),
                                       wxDefaultPosition, wxDefaultSize, 0, "staticBitmap"));
        const int iconSpace = guide->iconTextSpacing();
        topRow->Add(iconSpace, iconSpace);
    }
    auto* textColumn = new wxBoxSizer(wxVERTICAL);
    topRow->Add(textColumn);

    // Heading and message share the wider of their balanced widths, at most the width
    // the screen leaves beside the icon, the margins and a scrollbar: a word wider than
    // that (a long path, a value with no blank) is broken. Their texts end as every
    // box's do, without a line break that would only add an empty line. They are shown
    // as they are: an ampersand is no mnemonic.
    const wxString headingShown = messageBoxText(heading);
    const wxString messageShown = messageBoxText(message);
    text = headingShown.empty() ? messageShown : headingShown + "\n\n" + messageShown;
    texts = new ScrolledText(panel);
    const wxFont normal = texts->GetFont();
    wxFont bold = normal;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    const wxSize room = dialogRoom(this);
    const int besideText = guide->dialogMargin(wxLEFT) + guide->dialogMargin(wxRIGHT)
        + topRow->CalcMin().x
        + std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 0);
    const int widest = std::max(std::min(68 * texts->GetTextExtent("x").x, room.x - besideText),
                                texts->GetTextExtent("xxxxxxxxxx").x);
    wxSize headingExtent, messageExtent;
    if (!headingShown.empty())
        wrapText(headingShown, bold, widest, true, &headingExtent);
    wrapText(messageShown, normal, widest, true, &messageExtent);
    const int width = std::max(headingExtent.x, messageExtent.x);
    if (!headingShown.empty())
        texts->addLabel(wrapText(headingShown, bold, width, false), bold);
    texts->addLabel(wrapText(messageShown, normal, width, false), normal,
                    guide->paragraphSpacing());
    textColumn->Add(texts, 0, wxEXPAND);
    if (!checkBoxLabel.empty())
    {
        const int section = guide->sectionSpacing(wxVERTICAL);
        textColumn->Add(section, section);
        checkBox = new wxCheckBox(panel, wxID_ANY, checkBoxLabel, wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "check");
        textColumn->Add(checkBox, 0, wxEXPAND);
    }

    wxButton* created[] = {buttons.createButton1(panel), buttons.createButton2(panel),
                           buttons.createButton3(panel)};
    wxButton* chosenDefault = nullptr;
    for (wxButton* button : created)
    {
        if (!button)
            continue;
        Bind(wxEVT_BUTTON, &BoxDialog::OnButton, this, button->GetId());
        if (button->GetId() == wxID_CANCEL)
            hasCancelButton = true;
        if (!chosenDefault || button->GetId() == buttons.getDefaultId())
            chosenDefault = button;
    }
    if (chosenDefault)
        setDefaultButton(chosenDefault->GetId());

    // The title bar's close box and Esc mean Cancel, never a click on a lone OK button
    // (which is what the toolkit does by default when there is no Cancel button).
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &BoxDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &BoxDialog::OnClose, this);
    // A right click anywhere in the box, or the menu key, offers the text.
    Bind(wxEVT_CONTEXT_MENU, &BoxDialog::OnContextMenu, this);

    layoutDialog(topRow, guide->makeButtonSizer(created[0], created[2], created[1]), false);
    // A text taller than the screen leaves scrolls, and the buttons stay in sight.
    wxSizer* whole = panel->GetSizer();
    const int over = whole->CalcMin().y - room.y;
    if (over > 0)
    {
        texts->limitHeight(texts->getTextSize().y - over);
        whole->Fit(this);
        whole->SetSizeHints(this);
    }
}

BoxDialog::~BoxDialog() = default;

bool BoxDialog::isChecked() const
{
    return checkBox && checkBox->GetValue();
}

wxString BoxDialog::getText() const
{
    return text;
}

void BoxDialog::copyText()
{
    wxClipboardLocker open;
    if (!!open)
        wxTheClipboard->SetData(new wxTextDataObject(text));
}

void BoxDialog::OnButton(wxCommandEvent& event)
{
    if (const int result = resultOf(event.GetId()))
        endWith(result);
}

void BoxDialog::setDefaultButton(int id)
{
    if (auto* button = dynamic_cast<wxButton*>(FindWindow(id)))
    {
        button->SetDefault();
        button->SetFocus();
    }
}

void BoxDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE)
        cancel();
    else if (event.GetModifiers() == wxMOD_NONE && (key == WXK_PAGEUP || key == WXK_PAGEDOWN)
             && texts->scrolls())
        texts->scrollPages(key == WXK_PAGEUP ? -1 : 1);
    else if (event.GetModifiers() == wxMOD_CONTROL && (key == 'C' || key == WXK_INSERT))
        copyText();
    else
        event.Skip();
}

void BoxDialog::OnClose(wxCloseEvent&)
{
    cancel();
}

void BoxDialog::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.Append(wxID_COPY, _("&Copy"));
    menu.Bind(wxEVT_MENU, [this](wxCommandEvent&) { copyText(); }, wxID_COPY);
    PopupMenu(&menu);
}

void BoxDialog::cancel()
{
    endWith(hasCancelButton ? resultOf(wxID_CANCEL) : wxID_CANCEL);
}

void BoxDialog::endWith(int result)
{
    // Also kept when the dialog is not in a modal loop (hidden instead of ended).
    SetReturnCode(result);
    EndDialog(result);
}
