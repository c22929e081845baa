#include "toolkit/AdvancedMessageDialog.h"

#include "toolkit/MessageBox.h"
#include "toolkit/StyleGuide.h"
#include "toolkit/TextWrap.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

AdvancedMessageDialog::AdvancedMessageDialog(wxWindow* parent, const wxArtID& art,
                                             const wxString& heading,
                                             const wxString& message,
                                             const ButtonSet& buttons,
                                             const wxString& checkBoxLabel)
    : BaseDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      checkBox(nullptr),
      hasCancelButton(false)
{
    if (wxTheApp)
        SetTitle(wxTheApp->GetAppName());
    StyleGuide* guide = StyleGuide::get();
    wxPanel* panel = getControlsPanel();

    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    topRow->Add(new wxStaticBitmap(panel, wxID_ANY,
                                   wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX),
                                   wxDefaultPosition, wxDefaultSize, 0, "staticBitmap"));
    const int iconSpace = guide->iconTextSpacing();
    topRow->Add(iconSpace, iconSpace);
    auto* textColumn = new wxBoxSizer(wxVERTICAL);
    topRow->Add(textColumn);

    auto* headingText = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, 0, "staticText");
    auto* messageText = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, 0, "staticText");
    wxFont bold = headingText->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    headingText->SetFont(bold);

    // Heading and message share the wider of their balanced widths. Their texts end as
    // every box's do, without a line break that would only add an empty line.
    const wxString headingShown = messageBoxText(heading);
    const wxString messageShown = messageBoxText(message);
    wxSize headingExtent, messageExtent;
    wrapText(headingShown, bold, 0, true, &headingExtent);
    wrapText(messageShown, messageText->GetFont(), 0, true, &messageExtent);
    const int width = std::max(headingExtent.x, messageExtent.x);
    headingText->SetLabel(wrapText(headingShown, bold, width, false));
    messageText->SetLabel(wrapText(messageShown, messageText->GetFont(), width, false));

    textColumn->Add(headingText, 0, wxEXPAND);
    const int paragraph = guide->paragraphSpacing();
    textColumn->Add(paragraph, paragraph);
    textColumn->Add(messageText, 0, wxEXPAND);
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
    wxButton* first = nullptr;
    for (wxButton* button : created)
    {
        if (!button)
            continue;
        Bind(wxEVT_BUTTON, &AdvancedMessageDialog::OnButton, this, button->GetId());
        if (button->GetId() == wxID_CANCEL)
            hasCancelButton = true;
        if (!first)
            first = button;
    }
    if (first)
    {
        first->SetDefault();
        first->SetFocus();
    }

    // The title bar's close box and Esc mean Cancel, never a click on a lone OK button
    // (which is what the toolkit does by default when there is no Cancel button).
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &AdvancedMessageDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &AdvancedMessageDialog::OnClose, this);

    layoutDialog(topRow, guide->makeButtonSizer(created[0], created[2], created[1]), false);
}

AdvancedMessageDialog::~AdvancedMessageDialog() = default;

bool AdvancedMessageDialog::isChecked() const
{
    return checkBox && checkBox->GetValue();
}

void AdvancedMessageDialog::OnButton(wxCommandEvent& event)
{
    int result;
    switch (event.GetId())
    {
        case wxID_OK: result = wxOK; break;
        case wxID_CANCEL: result = wxCANCEL; break;
        case wxID_YES: result = wxYES; break;
        case wxID_NO: result = wxNO; break;
        default: return;
    }
    endWith(result);
}

void AdvancedMessageDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        cancel();
    else
        event.Skip();
}

void AdvancedMessageDialog::OnClose(wxCloseEvent&)
{
    cancel();
}

void AdvancedMessageDialog::cancel()
{
    if (hasCancelButton)
    {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        OnButton(click);
    }
    else
        endWith(wxID_CANCEL);
}

void AdvancedMessageDialog::endWith(int result)
{
    // Also kept when the dialog is not in a modal loop (hidden instead of ended).
    SetReturnCode(result);
    EndDialog(result);
}

wxArtID messageArtId(int style)
{
    if (style == wxICON_ERROR)
        return wxART_ERROR;
    if (style == wxICON_INFORMATION)
        return wxART_INFORMATION;
    return wxART_WARNING;
}

int showAdvancedMessage(wxWindow* parent, int style, const wxString& heading,
                        const wxString& message, const ButtonSet& buttons, bool* ticked,
                        const wxString& checkBoxLabel)
{
    if (!parent)
        parent = wxGetActiveWindow();
    AdvancedMessageDialog dialog(parent, messageArtId(style), heading, message, buttons,
                                 checkBoxLabel);
    int result = dialog.ShowModal();
    if (ticked)
        *ticked = dialog.isChecked();
    return result;
}
