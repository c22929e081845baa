/*
 * Keeps three fixed slots of (id, label) that a dialog turns into buttons one slot at a time. The
 * constructors fill slots with the toolkit's standard ids, the setters overwrite a slot, and a
 * slot left at id -1 yields no button.
 */
#include "toolkit/ButtonSet.h"

#include <wx/button.h>

ButtonSet::ButtonSet() = default;

ButtonSet::ButtonSet(const wxString& label)
{
    setButton1(wxID_OK, label);
}

ButtonSet::ButtonSet(const wxString& label1, const wxString& label2)
{
    setButton1(wxID_OK, label1);
    // Cancel goes to slot 3 and slot 2 stays empty (id -1), so createButton2 returns null for an
    // OK/Cancel set.
    setButton3(wxID_CANCEL, label2);
}

ButtonSet::ButtonSet(const wxString& label1, const wxString& label2, const wxString& label3)
{
    setButton1(wxID_YES, label1);
    setButton2(wxID_NO, label2);
    setButton3(wxID_CANCEL, label3);
}

void ButtonSet::setButton1(int id, const wxString& label) { pairs[0] = {id, label}; }
void ButtonSet::setButton2(int id, const wxString& label) { pairs[1] = {id, label}; }
void ButtonSet::setButton3(int id, const wxString& label) { pairs[2] = {id, label}; }

wxButton* ButtonSet::createButton1(wxWindow* parent) const { return createButton(pairs[0], parent); }
wxButton* ButtonSet::createButton2(wxWindow* parent) const { return createButton(pairs[1], parent); }
wxButton* ButtonSet::createButton3(wxWindow* parent) const { return createButton(pairs[2], parent); }

int ButtonSet::getId(int pair) const
{
    // Pairs are numbered 1 to 3; any other number gives -1, the same as an empty slot, e.g.
    // getId(0) is -1.
    return pair >= 1 && pair <= 3 ? pairs[pair - 1].id : -1;
}

wxString ButtonSet::getLabel(int pair) const
{
    return pair >= 1 && pair <= 3 ? pairs[pair - 1].label : wxString();
}

wxButton* ButtonSet::createButton(const Pair& pair, wxWindow* parent)
{
    if (pair.id == -1)
        return nullptr;
    return new wxButton(parent, pair.id, pair.label, wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, "button");
}
