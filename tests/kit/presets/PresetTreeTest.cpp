/*
 * Checks the preset tree: with groupByVendor as the insertion helper, each vendor gets one group,
 * and both groups and presets are kept in natural, case-insensitive order. Removing presets drops
 * any group left empty, and switching the helper to flat moves every preset back to the root. find
 * matches presets by content and ignores their file.
 */
#include "kit/presets/PresetTree.h"

#include <gtest/gtest.h>

namespace
{
using kit::presets::Preset;
using kit::presets::PresetTree;

// Every preset made here has the same state, so only the name and the vendor tell them apart.
Preset makePreset (const char* name, const char* vendor)
{
    return { name, vendor, nlohmann::json { { "dry_wet", 0.5 } } };
}

// Flattens the tree's in-order walk into "vendor/name" strings, so one comparison checks both the
// grouping and the sort.
juce::StringArray namesInOrder (const PresetTree& tree)
{
    juce::StringArray names;
    for (const auto* preset : tree.getPresetsInOrder())
        names.add (preset->getVendor() + "/" + preset->getName());
    return names;
}

TEST (PresetTree, GroupsByVendorAndSortsGroupsAndPresetsNaturally)
{
    PresetTree tree;
    tree.setInsertionHelper (PresetTree::groupByVendor);
    for (const auto& preset :
         { makePreset ("Pad 10", "User"), makePreset ("Pad 9", "User"), makePreset ("lead", "Acme"),
           makePreset ("Bass", "acme two"), makePreset ("Arp", "Acme") })
        tree.insert (preset);

    ASSERT_EQ (tree.getRoot().groups.size(), 3u);
    EXPECT_EQ (tree.getRoot().groups[0].groupName, "Acme");
    EXPECT_EQ (tree.getRoot().groups[1].groupName, "acme two");
    EXPECT_EQ (tree.getRoot().groups[2].groupName, "User");
    EXPECT_TRUE (tree.getRoot().presets.empty());
    // Numbers inside names compare by value, so "Pad 9" precedes "Pad 10", and case is ignored, so
    // "Arp" precedes "lead" and "Acme" precedes "acme two" and "User".
    EXPECT_EQ (namesInOrder (tree),
               juce::StringArray ({ "Acme/Arp", "Acme/lead", "acme two/Bass", "User/Pad 9", "User/Pad 10" }));
}

TEST (PresetTree, RemovingPresetsDropsEmptyGroupsAndRegroupingKeepsEveryPreset)
{
    PresetTree tree;
    tree.setInsertionHelper (PresetTree::groupByVendor);
    tree.insert (makePreset ("One", "A"));
    tree.insert (makePreset ("Two", "B"));

    // Removing vendor A's only preset leaves its group empty, and the group is then dropped.
    tree.removeIf ([] (const Preset& preset) { return preset.getVendor() == "A"; });
    ASSERT_EQ (tree.getRoot().groups.size(), 1u);
    EXPECT_EQ (tree.getRoot().groups[0].groupName, "B");

    tree.insert (makePreset ("Alpha", "C"));
    // Changing the helper regroups the presets already held; under flat there are no groups and
    // the root's presets are sorted by name, so "Alpha" comes before "Two".
    tree.setInsertionHelper (PresetTree::flat);
    EXPECT_TRUE (tree.getRoot().groups.empty());
    EXPECT_EQ (namesInOrder (tree), juce::StringArray ({ "C/Alpha", "B/Two" }));
}

TEST (PresetTree, FindsAnEqualPresetWhereverItsCopyLives)
{
    PresetTree tree;
    tree.insert (makePreset ("One", "A"));

    auto sameElsewhere = makePreset ("One", "A");
    sameElsewhere.setFile (juce::File ("/somewhere/else.preset"));
    // A preset that differs only in its file still matches, and find returns the stored copy,
    // whose file is still empty.
    ASSERT_NE (tree.find (sameElsewhere), nullptr);
    EXPECT_EQ (tree.find (sameElsewhere)->getFile(), juce::File());

    // A different state value or a different vendor gives no match.
    EXPECT_EQ (tree.find (Preset { "One", "A", nlohmann::json { { "dry_wet", 0.25 } } }), nullptr);
    EXPECT_EQ (tree.find (makePreset ("One", "B")), nullptr);
}
} // namespace
