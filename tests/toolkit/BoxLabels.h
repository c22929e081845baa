// The labels a box shows, wherever they sit within it (its text scrolls in a window of
// its own), in the order they were made.
#pragma once

#include <wx/stattext.h>
#include <wx/window.h>

#include <vector>

inline void collectLabels(wxWindow* window, std::vector<wxStaticText*>& labels)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            labels.push_back(label);
        collectLabels(child, labels);
    }
}

inline std::vector<wxStaticText*> labelsOf(wxWindow* box)
{
    std::vector<wxStaticText*> labels;
    collectLabels(box, labels);
    return labels;
}
