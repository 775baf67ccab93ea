#pragma once

#include "kit/presets/Preset.h"

#include <functional>
#include <vector>

namespace kit::presets
{
/**
    The presets a preset bar offers, grouped into nested named groups. An insertion helper says
    under which groups a preset goes (for example one group per vendor); groups and the presets
    in each are kept sorted by name (natural order, ignoring case).

    Pointers to presets stay valid until the tree next changes. Message thread.
*/
class PresetTree
{
public:
    /** The group names, outermost first, under which a preset goes; none puts it at the top. */
    using InsertionHelper = std::function<juce::StringArray (const Preset&)>;

    /** A group: its name, its sub-groups, then its presets. */
    struct Node
    {
        juce::String groupName;
        std::vector<Node> groups;
        std::vector<Preset> presets;
    };

    /** Every preset at the top level (the default helper). */
    static juce::StringArray flat (const Preset&);

    /** One group per vendor name. */
    static juce::StringArray groupByVendor (const Preset& preset);

    /** Changes the grouping; presets already in the tree are regrouped. */
    void setInsertionHelper (InsertionHelper helper);

    void insert (Preset preset);

    /** Removes every preset for which shouldRemove answers true, and groups left empty. */
    void removeIf (const std::function<bool (const Preset&)>& shouldRemove);

    /** The tree's copy of a preset equal to this one (see Preset::operator==), or null. */
    const Preset* find (const Preset& preset) const;

    /** Every preset in menu order: a group's sub-groups first, then its own presets. */
    std::vector<const Preset*> getPresetsInOrder() const;

    const Node& getRoot() const noexcept { return root; }

    size_t size() const;

private:
    InsertionHelper insertionHelper = flat;
    Node root;
};
} // namespace kit::presets
