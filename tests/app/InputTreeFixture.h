// A main frame with a small input tree built by hand, as the analysis would build it.
#pragma once

#include "TestHarness.h"

#include "app/MainFrame.h"
#include "model/NodeData.h"

#include <vector>

class InputTreeFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new MainFrame();
        tree = frame->getInputTree();
        root = tree->AddRoot("root");
    }
    void TearDown() override { frame->Destroy(); }

    // A value node as the analysis makes it, fed with the given values.
    NodeData* valueNode(const wxString& name, const std::vector<wxString>& values = {},
                        bool treatEmptyAsNull = false)
    {
        auto* node = new NodeData(name, treatEmptyAsNull, false, "%Y-%m-%d", "%H:%M:%S",
                                  "%Y-%m-%d %H:%M:%S", ".");
        for (const auto& v : values)
            node->addSample(v);
        return node;
    }

    // A record node that has seen records records.
    NodeData* recordNode(const wxString& name, int records)
    {
        NodeData* node = valueNode(name);
        for (int i = 0; i < records; ++i)
            node->addSample("");
        return node;
    }

    wxTreeItemId add(const wxTreeItemId& parent, NodeData* node)
    {
        return tree->AppendItem(parent, node->name, -1, -1, node);
    }

    NodeData* nodeOf(const wxTreeItemId& item) { return frame->getNodeData(item); }

    MainFrame* frame = nullptr;
    wxTreeCtrl* tree = nullptr;
    wxTreeItemId root;
};
