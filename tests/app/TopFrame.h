// A shown frame that stands in for the main window over which boxes come up: the
// application's top window while it lives.
#pragma once

#include <wx/app.h>
#include <wx/frame.h>

struct TopFrame
{
    explicit TopFrame(const wxSize& size = wxDefaultSize)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Quarnello", wxDefaultPosition, size);
        frame->Show();
        wxTheApp->SetTopWindow(frame);
    }
    ~TopFrame()
    {
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
    }
    TopFrame(const TopFrame&) = delete;
    TopFrame& operator=(const TopFrame&) = delete;

    wxFrame* frame;
};
