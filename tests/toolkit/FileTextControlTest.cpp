// The file-name control: one dropped file replaces the whole text of an editable
// control; anything else is ignored, and the drop is reported accepted either way.
#include "TestHarness.h"

#include "toolkit/FileTextControl.h"

#include <wx/frame.h>

#include <vector>

namespace
{
struct DropCase
{
    const char* what;
    bool readOnly;
    std::vector<const char*> dropped;
    const char* textAfter;
};
} // namespace

TEST(FileTextControl, DropReplacesWholeTextOnlyForOneFileOnEditableControl)
{
    const DropCase cases[] = {
        {"one file, editable", false, {"/data/in put/ärger.csv"}, "/data/in put/ärger.csv"},
        {"a folder counts like a file", false, {"/data/folder"}, "/data/folder"},
        {"two files", false, {"/data/a.csv", "/data/b.csv"}, "/old/file.xml"},
        {"nothing", false, {}, "/old/file.xml"},
        {"read-only control", true, {"/data/a.csv"}, "/old/file.xml"},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "drop");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* control = new FileTextControl(frame, "/old/file.xml",
                                            c.readOnly ? wxTE_READONLY : 0, "input_file");
        EXPECT_EQ("input_file", control->GetName());
        // Only part of the text is selected: a drop replaces all of it, not the selection.
        control->SetSelection(5, 9);

        auto* target = dynamic_cast<DnDFilename*>(control->GetDropTarget());
        ASSERT_NE(nullptr, target);
        wxArrayString names;
        for (const char* n : c.dropped)
            names.Add(wxString::FromUTF8(n));
        EXPECT_TRUE(target->OnDropFiles(3, 4, names));
        EXPECT_EQ(wxString::FromUTF8(c.textAfter), control->GetValue());
        control->Destroy();
    }
    frame->Destroy();
}
