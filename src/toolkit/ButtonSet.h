#pragma once

#include <wx/string.h>

class wxButton;
class wxWindow;

// Up to three (button id, label) pairs of a message dialog, in display order. The ids
// are the toolkit's standard ones, so the result is OK, OK/Cancel or Yes/No/Cancel
// whatever the labels say; -1 means the pair has no button. The default button, which
// Return and Space press, is the first unless another is named: a question that is
// there to stop a destructive action makes the harmless answer the default.
class ButtonSet
{
public:
    ButtonSet();
    // OK.
    explicit ButtonSet(const wxString& label);
    // OK and Cancel (shown as pairs 1 and 3).
    ButtonSet(const wxString& label1, const wxString& label2);
    // Yes, No and Cancel.
    ButtonSet(const wxString& label1, const wxString& label2, const wxString& label3);

    void setButton1(int id, const wxString& label);
    void setButton2(int id, const wxString& label);
    void setButton3(int id, const wxString& label);

    // A new button of the pair on parent, or null when the pair has none.
    wxButton* createButton1(wxWindow* parent) const;
    wxButton* createButton2(wxWindow* parent) const;
    wxButton* createButton3(wxWindow* parent) const;

    int getId(int pair) const;
    wxString getLabel(int pair) const;

    // The id of the default button; -1, the default, for the first button there is.
    void setDefaultId(int id) { defaultId = id; }
    int getDefaultId() const { return defaultId; }

private:
    struct Pair
    {
        int id = -1;
        wxString label;
    };
    static wxButton* createButton(const Pair& pair, wxWindow* parent);

    Pair pairs[3];
    int defaultId = -1;
};
