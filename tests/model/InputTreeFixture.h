// What the tests of the input analysis and of the record loops share: an input tree
// in a hidden frame, a project's settings for a CSV, fixed-width or XML input file
// written by the test, and a progress sink that records what it is told and can
// play the user who presses Cancel.
#pragma once

#include "TestHarness.h"
#include "engine/Progress.h"
#include "model/NodeData.h"
#include "model/ProjectSettings.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

#include <fstream>
#include <string>
#include <vector>

namespace input_tree_test
{
inline std::string writeFile(const std::string& bytes, const std::string& name)
{
    std::string path = testing_support::makeTempDir("input") + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The settings the setup wizard writes, for a CSV file with comma delimiter, no
// qualifier and detected line ends; tests change what they need.
inline ProjectSettings csvSettings(const std::string& path, bool firstLineHasNames)
{
    ProjectSettings settings;
    const char* values[][2] = {
        {"formatXML", "0"}, {"formatCSV", "1"}, {"formatFlatFile", "0"},
        {"file_charset", "UTF-8"}, {"delimtab", "0"}, {"delimcomma", "1"},
        {"delimsemicolon", "0"}, {"delimother", "0"}, {"delimothertext", ""},
        {"record_separator", "auto-detect"}, {"qualnone", "1"}, {"qualdbl", "0"},
        {"qualsingle", "0"}, {"qualother", "0"}, {"qualothertext", ""},
        {"firstlinecolnames", "0"}, {"flat_colnames_first_line", "0"},
        {"first_record_offset", "0"}, {"fixed_record_lenght", "0"}, {"flat_rec_len", "100"},
        {"empty_as_null", "1"}, {"trim", "1"}, {"date", "%Y-%m-%d"}, {"time", "%H:%M:%S"},
        {"tstmp", "%Y-%m-%dT%H:%M:%S"}, {"decsep", "."}};
    for (const auto& value : values)
        settings.setSetting(value[0], value[1]);
    settings.setSetting("input_file", wxString::FromUTF8(path));
    settings.setSetting("firstlinecolnames", firstLineHasNames ? "1" : "0");
    return settings;
}

// The same for a fixed-width file with the given column starts.
inline ProjectSettings fixedWidthSettings(const std::string& path, const std::vector<int>& markers)
{
    ProjectSettings settings = csvSettings(path, false);
    settings.setSetting("formatCSV", "0");
    settings.setSetting("formatFlatFile", "1");
    for (size_t i = 0; i < markers.size(); ++i)
        settings.setSetting(wxString::Format("marker_%d", int(i + 1)),
                            wxString::Format("%d", markers[i]));
    return settings;
}

inline ProjectSettings xmlSettings(const std::string& path)
{
    ProjectSettings settings = csvSettings(path, false);
    settings.setSetting("formatCSV", "0");
    settings.setSetting("formatXML", "1");
    return settings;
}

// A progress sink that counts what it is told; cancelAtStep > 0 plays a user who
// presses Cancel so that the step of that number is the first to report it.
class RecordingProgress : public Progress
{
public:
    explicit RecordingProgress(int cancelAtStep = 0) : cancelAtStep(cancelAtStep) {}

    bool step(int32_t count, const wxString& message) override
    {
        ++steps;
        units += count;
        messages.push_back(message);
        if (cancelAtStep > 0 && steps >= cancelAtStep)
            cancelled = true;
        return !cancelled;
    }
    bool update(const wxString& message) override
    {
        messages.push_back(message);
        return !cancelled;
    }
    int32_t getTotal() const { return int32_t(total); }

    int steps = 0;
    int64_t units = 0;
    std::vector<wxString> messages;

private:
    int cancelAtStep;
};

// Hands a progress window's reports to a sink that the test keeps, since the code
// under test drops its windows when it is done.
class ForwardingProgress : public Progress
{
public:
    explicit ForwardingProgress(RecordingProgress& target) : target(target) {}
    bool step(int32_t count, const wxString& message) override
    {
        return target.step(count, message);
    }
    bool update(const wxString& message) override { return target.update(message); }
    void setTotal(int32_t n) override { target.setTotal(n); }

private:
    RecordingProgress& target;
};

// A hidden frame holding an empty input tree.
class InputTreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "input tree test");
        tree = new wxTreeCtrl(frame, wxID_ANY);
    }
    void TearDown() override { delete frame; }

    NodeData* nodeOf(const wxTreeItemId& item) const
    {
        return static_cast<NodeData*>(tree->GetItemData(item));
    }

    std::vector<wxTreeItemId> childrenOf(const wxTreeItemId& item) const
    {
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
             c = tree->GetNextChild(item, cookie))
            children.push_back(c);
        return children;
    }

    // The texts of item's children, in tree order.
    std::vector<std::string> childTexts(const wxTreeItemId& item) const
    {
        std::vector<std::string> texts;
        for (const wxTreeItemId& c : childrenOf(item))
            texts.push_back(tree->GetItemText(c).utf8_string());
        return texts;
    }

    // The child of item with the given text; with attribute set, only attribute nodes,
    // else only nodes that are not attributes. Fails the test when there is none.
    wxTreeItemId child(const wxTreeItemId& item, const std::string& text,
                       bool attribute = false) const
    {
        for (const wxTreeItemId& c : childrenOf(item))
        {
            const NodeData* node = nodeOf(c);
            if (tree->GetItemText(c).utf8_string() == text && node
                && node->xmlProperty == attribute)
                return c;
        }
        ADD_FAILURE() << "no child " << text << " under "
                      << tree->GetItemText(item).utf8_string();
        return wxTreeItemId();
    }

    // The first child of the root: the record node of a flat file.
    wxTreeItemId recordItem() const
    {
        wxTreeItemIdValue cookie;
        return tree->GetFirstChild(tree->GetRootItem(), cookie);
    }

    wxFrame* frame = nullptr;
    wxTreeCtrl* tree = nullptr;
};
} // namespace input_tree_test
