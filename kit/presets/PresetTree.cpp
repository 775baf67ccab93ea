/*
 * Stores presets in nested group nodes chosen by the insertion helper. insert walks or creates
 * each named group, keeping groups and presets sorted in case-insensitive natural order, and
 * places the preset there. removeIf filters recursively and prunes emptied groups. Lookups and
 * size walk the whole tree in menu order, so each takes time linear in the number of presets.
 */
#include "kit/presets/PresetTree.h"

#include <algorithm>

namespace kit::presets
{
namespace
{
    bool sortsBefore (const juce::String& first, const juce::String& second)
    {
        return first.compareNatural (second, false) < 0;
    }

    PresetTree::Node& findOrAddGroup (PresetTree::Node& parent, const juce::String& groupName)
    {
        auto& groups = parent.groups;
        // Finds the first group that does not sort before the name, which is where the group
        // belongs in order.
        auto position = std::find_if (groups.begin(), groups.end(),
                                      [&groupName] (const PresetTree::Node& group)
                                      { return ! sortsBefore (group.groupName, groupName); });

        // The match is exact and case-sensitive, so "Pads" and "pads" sort together but form two
        // groups.
        if (position != groups.end() && position->groupName == groupName)
            return *position;

        return *groups.insert (position, PresetTree::Node { groupName, {}, {} });
    }

    void collectPresets (const PresetTree::Node& node, std::vector<const Preset*>& presets)
    {
        // Sub-groups come before the node's own presets, matching menu order.
        for (const auto& group : node.groups)
            collectPresets (group, presets);
        for (const auto& preset : node.presets)
            presets.push_back (&preset);
    }

    void removeFromNode (PresetTree::Node& node, const std::function<bool (const Preset&)>& shouldRemove)
    {
        auto& presets = node.presets;
        presets.erase (std::remove_if (presets.begin(), presets.end(), shouldRemove), presets.end());

        for (auto& group : node.groups)
            removeFromNode (group, shouldRemove);

        auto& groups = node.groups;
        // Runs after the recursion, so a group emptied by the removal, or left empty once its
        // sub-groups went, is removed too.
        groups.erase (std::remove_if (groups.begin(), groups.end(),
                                      [] (const PresetTree::Node& group)
                                      { return group.groups.empty() && group.presets.empty(); }),
                      groups.end());
    }
} // namespace

juce::StringArray PresetTree::flat (const Preset&)
{
    return {};
}

juce::StringArray PresetTree::groupByVendor (const Preset& preset)
{
    return { preset.getVendor() };
}

void PresetTree::setInsertionHelper (InsertionHelper helper)
{
    // A null helper falls back to flat.
    insertionHelper = helper != nullptr ? std::move (helper) : InsertionHelper (flat);

    // Copies are taken first, since the pointers point into root, which is cleared next.
    std::vector<Preset> presets;
    for (const auto* preset : getPresetsInOrder())
        presets.push_back (*preset);

    root = {};
    for (auto& preset : presets)
        insert (std::move (preset));
}

void PresetTree::insert (Preset preset)
{
    auto* node = &root;
    for (const auto& groupName : insertionHelper (preset))
        node = &findOrAddGroup (*node, groupName);

    auto& presets = node->presets;
    // upper_bound puts a preset after existing ones with an equal name, so equal names keep their
    // insertion order.
    const auto position = std::upper_bound (presets.begin(), presets.end(), preset,
                                            [] (const Preset& inserted, const Preset& existing)
                                            { return sortsBefore (inserted.getName(), existing.getName()); });
    presets.insert (position, std::move (preset));
}

void PresetTree::removeIf (const std::function<bool (const Preset&)>& shouldRemove)
{
    removeFromNode (root, shouldRemove);
}

const Preset* PresetTree::find (const Preset& preset) const
{
    // Linear search with operator==, which ignores the file; the first match in menu order wins.
    for (const auto* candidate : getPresetsInOrder())
        if (*candidate == preset)
            return candidate;
    return nullptr;
}

std::vector<const Preset*> PresetTree::getPresetsInOrder() const
{
    std::vector<const Preset*> presets;
    collectPresets (root, presets);
    return presets;
}

size_t PresetTree::size() const
{
    return getPresetsInOrder().size();
}
} // namespace kit::presets
