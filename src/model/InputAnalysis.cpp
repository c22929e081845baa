/*
 * Provides what the CSV, fixed-width and XML analyses share. New nodes start from the project's
 * settings, and then take whatever options a loaded project stored for them. Progress goes to a
 * window from the installed factory, or to a silent sink when there is none. Messages go through
 * the installed MessageHandler, parented to messageParent. ScaledProgress maps a 64-bit position
 * onto the sink's fixed count of units.
 */
#include "model/InputAnalysis.h"

#include "engine/Progress.h"
#include "model/InputRefusal.h"
#include "model/MessageHandler.h"
#include "model/NodeData.h"
#include "model/ProjectSettings.h"

#include <wx/intl.h>
#include <wx/treectrl.h>

InputAnalysis::InputAnalysis(wxTreeCtrl& tree, const ProjectSettings& settings,
                             wxWindow* messageParent)
    : tree(tree), settings(settings), messageParent(messageParent)
{
}

InputAnalysis::~InputAnalysis() = default;

void InputAnalysis::setProgressFactory(ProgressFactory factory)
{
    progressFactory = std::move(factory);
}

NodeData* InputAnalysis::createDefaultNode(const wxString& name) const
{
    // Read every setting before anything is made, so that a missing one leaks nothing.
    const bool emptyAsNull = settings.getSettingBool("empty_as_null");
    const bool trim = settings.getSettingBool("trim");
    const wxString date = settings.getSetting("date");
    const wxString time = settings.getSetting("time");
    const wxString timestamp = settings.getSetting("tstmp");
    const wxString decimalSeparator = settings.getSetting("decsep");
    return new NodeData(name, emptyAsNull, trim, date, time, timestamp, decimalSeparator);
}

NodeData* InputAnalysis::createStoredNode(const wxString& name, bool attribute,
                                          const StoredFieldOptions::Field* parent,
                                          const StoredFieldOptions::Field*& stored) const
{
    // The defaults are made first so that the stored options found below parent are applied over
    // them; stored is handed back to the caller for the node's children.
    NodeData* node = createDefaultNode(name);
    stored = StoredFieldOptions::find(parent, name, attribute);
    StoredFieldOptions::applyTo(stored, *node);
    return node;
}

const StoredFieldOptions::Field* InputAnalysis::storedTopNode(const wxString& name) const
{
    // Without stored fields there is nothing to find, so every top node keeps the project's
    // defaults.
    return storedFields ? StoredFieldOptions::find(storedFields->top(), name, false) : nullptr;
}

namespace
{
// The progress of an analysis that was given no progress windows.
class SilentProgress : public Progress
{
public:
    // Shows nothing; a step only answers whether cancelled has been set.
    bool step(int32_t, const wxString&) override { return !cancelled; }
};
} // namespace

std::unique_ptr<Progress> InputAnalysis::openProgress(const wxString& title,
                                                      const wxString& message) const
{
    // Callers can always step whatever they get back: without a factory, the silent sink takes the
    // steps.
    if (progressFactory)
        return progressFactory(title, message);
    return std::make_unique<SilentProgress>();
}

wxTreeItemId InputAnalysis::appendNode(const wxTreeItemId& parent, const wxString& text,
                                       NodeData* node)
{
    // The item takes node as its data, so the tree deletes the node with its item; -1 for both
    // images means no image.
    return tree.AppendItem(parent, text, -1, -1, node);
}

void InputAnalysis::showWarning(const wxString& message) const
{
    messageHandler().show(MessageHandler::Severity::warning, _("Warning"), message, messageParent);
}

void InputAnalysis::showUnreadableFile(const wxString& path) const
{
    wxString text = _("Cannot read input file");
    const wxString why = unreadableInputReason(path);
    // The reason follows a blank line, and only when unreadableInputReason finds one; otherwise
    // the bare sentence is shown.
    if (!why.empty())
        text += "\n\n" + why;
    messageHandler().show(MessageHandler::Severity::error, _("File error"), text, messageParent);
}

ScaledProgress::ScaledProgress(Progress& progress, int64_t end)
    : progress(progress), end(end)
{
    // The sink counts 0 to units whatever the end is, so a file larger than an int32_t still fills
    // the gauge exactly.
    progress.setTotal(units);
}

bool ScaledProgress::moveTo(int64_t position)
{
    int32_t target = 0;
    // The target is the position scaled into units: with end 1,000,000, position 250,000 gives
    // 2500, and any position past end gives 10000; a zero or negative end or position leaves it at
    // 0.
    if (end > 0 && position > 0)
    {
        // In double precision: no 64-bit size can overflow it.
        const int64_t clamped = position < end ? position : end;
        target = int32_t(double(clamped) / double(end) * units);
    }
    // Only forward movement counts, so a position behind the one already shown never moves the
    // gauge back.
    const int32_t gained = target > shown ? target - shown : 0;
    // Between moves of the gauge the sink is asked only now and then: often enough to
    // notice a Cancel at once, seldom enough to cost nothing per record.
    if (gained == 0 && ++unmoved < askEvery)
        return !progress.isCancelled();
    // The sink takes a delta: with shown 2500 and target 2600 it is stepped by 100.
    unmoved = 0;
    shown += gained;
    return progress.step(gained, wxEmptyString);
}
