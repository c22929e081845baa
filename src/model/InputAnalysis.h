#pragma once

#include "model/StoredFieldOptions.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <functional>
#include <memory>

class NodeData;
class Progress;
class ProjectSettings;
class wxTreeCtrl;
class wxWindow;

// What the analyses of CSV, fixed-width and XML input share: the input tree they
// fold the file into, the project's settings that new nodes take their defaults
// from, the window their messages belong to (they go to the installed
// MessageHandler), the progress windows they are handed for their reading, and the
// length of the longest node name they met (it pads the labels).
class InputAnalysis
{
public:
    // Opens a progress window with a title and a first message.
    using ProgressFactory =
        std::function<std::unique_ptr<Progress>(const wxString& title, const wxString& message)>;

    // messageParent: parent of the analysis's message boxes (the main frame).
    InputAnalysis(wxTreeCtrl& tree, const ProjectSettings& settings, wxWindow* messageParent);
    virtual ~InputAnalysis();

    InputAnalysis(const InputAnalysis&) = delete;
    InputAnalysis& operator=(const InputAnalysis&) = delete;

    // Gives the analysis its progress windows (the application's are ProgressDialogs);
    // without them it reports progress to nobody and is never cancelled.
    void setProgressFactory(ProgressFactory factory);

    // Gives the nodes the analysis makes the options a loaded project stores for them
    // (kept by the caller while the analysis runs); without them every node has the
    // project's defaults.
    void setStoredFields(const StoredFieldOptions* stored) { storedFields = stored; }

    // A new value node (owned by the caller) with the project's default field
    // settings: "empty_as_null", "trim", "date", "time", "tstmp", "decsep". A missing
    // setting throws FRError and nothing is made.
    NodeData* createDefaultNode(const wxString& name) const;

    // Length in characters of the longest node name the analysis met.
    uint32_t getLongestNodeName() const { return longestNodeName; }

protected:
    std::unique_ptr<Progress> openProgress(const wxString& title, const wxString& message) const;
    // A new value node named name below the stored node parent (null: none), with the
    // options the project stores for it, else the defaults; stored receives the node's
    // own stored node, for the nodes below it.
    NodeData* createStoredNode(const wxString& name, bool attribute,
                               const StoredFieldOptions::Field* parent,
                               const StoredFieldOptions::Field*& stored) const;
    // The stored node at the top of the tree, named name; null when none.
    const StoredFieldOptions::Field* storedTopNode(const wxString& name) const;
    // Appends an item without image that owns node.
    wxTreeItemId appendNode(const wxTreeItemId& parent, const wxString& text, NodeData* node);
    // A warning (caption "Warning") through the installed MessageHandler.
    void showWarning(const wxString& message) const;
    // "File error": the input file at path could not be opened, and why.
    void showUnreadableFile(const wxString& path) const;

    wxTreeCtrl& tree;
    const ProjectSettings& settings;
    wxWindow* messageParent;
    uint32_t longestNodeName = 0;
    const StoredFieldOptions* storedFields = nullptr;

private:
    ProgressFactory progressFactory;
};

// Moves a progress sink along a 64-bit position (bytes of a file, elements of a
// document) that may exceed what the sink counts in: the sink's total is a fixed
// number of units and each position is scaled into them, never past the end.
class ScaledProgress
{
public:
    static constexpr int32_t units = 10000;

    // Sets the sink's total; an end of 0 or less leaves the gauge at its start.
    ScaledProgress(Progress& progress, int64_t end);

    // Reports position with an empty message (the window keeps its text); false once
    // the user has cancelled. Cheap enough to call for every record: the sink is told
    // when the gauge moves, and at least every askEvery calls, and decides itself when
    // its window is refreshed.
    bool moveTo(int64_t position);

    static constexpr int askEvery = 64;

private:
    Progress& progress;
    int64_t end;
    int32_t shown = 0;
    int unmoved = 0;
};
