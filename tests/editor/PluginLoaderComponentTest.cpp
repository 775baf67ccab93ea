#include "source/editor/PluginLoaderComponent.h"
#include "editor/OpenEditor.h"
#include "source/editor/lnf/Colours.h"
#include "support/BuiltPlugin.h"
#include "support/FakePluginFormat.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::FakePluginFormat;
using kelvane::test::OpenEditor;
using kelvane::test::runMessageLoop;
using kelvane::test::runMessageLoopUntil;

juce::PluginDescription describeNamed (const juce::String& identifier, const juce::String& name)
{
    auto description = FakePluginFormat::describe (identifier);
    description.name = name;
    return description;
}

/** A loader panel of its own over a list with two fake plug-ins and one blacklisted file. */
class PluginLoaderPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.addType (describeNamed ("b", "Beta"));
        list.addType (describeNamed ("a", "Alpha"));
        list.addToBlacklist ("/plug-ins/Broken.vst3");
        panel = std::make_unique<velmora::PluginLoaderComponent> (formatManager, list, nullptr);
        panel->setSize (400, 555);
        // The list sorts itself by name on the next turn of the message loop, as in a window:
        // Alpha, Beta, then the blacklisted file.
        runMessageLoop (20);
    }

    juce::TableListBox& table() { return panel->pluginListComponent.getTableListBox(); }

    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList list;
    std::unique_ptr<velmora::PluginLoaderComponent> panel;
};

TEST_F (PluginLoaderPanelTest, LaysOutButtonsListAndOptionsAt400By555)
{
    EXPECT_EQ (panel->openButton.getBounds(), juce::Rectangle<int> (10, 10, 50, 30));
    EXPECT_EQ (panel->deactivateButton.getBounds(), juce::Rectangle<int> (76, 10, 86, 30));
    EXPECT_EQ (panel->closeButton.getBounds(), juce::Rectangle<int> (360, 10, 30, 30));
    EXPECT_EQ (panel->pluginListComponent.getBounds(), juce::Rectangle<int> (0, 50, 400, 505));

    auto& options = panel->pluginListComponent.getOptionsButton();
    EXPECT_EQ (options.getBounds(), juce::Rectangle<int> (10, 480, 65, 19));
    EXPECT_EQ (options.getButtonText(), "OPTIONS");
    EXPECT_EQ (table().getHeader().getColumnWidth (5), 100);
    EXPECT_EQ (table().getHeader().getColumnName (5), "Description");

    // JUCE's own layout of the table, one pixel in from the left and thirty shorter; the same
    // however often the panel is laid out, at the same size or after another.
    const juce::Rectangle<int> tableBounds (3, 2, 395, 444);
    EXPECT_EQ (table().getBounds(), tableBounds);
    panel->resized();
    panel->resized();
    EXPECT_EQ (table().getBounds(), tableBounds);
    panel->setSize (300, 400);
    panel->setSize (400, 555);
    EXPECT_EQ (table().getBounds(), tableBounds);
}

TEST_F (PluginLoaderPanelTest, DrawsItsRulesAcrossTheWidth)
{
    const auto image = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    const auto border = velmora::colours::border;

    // Away from the text: the middle of the panel's width, past the options button.
    for (const int x : { 200, 390 })
    {
        for (const int y : { 49, 525, 554 })
            EXPECT_EQ (image.getPixelAt (x, y), border) << x << ", " << y;

        EXPECT_EQ (image.getPixelAt (x, 524), velmora::colours::list) << x;
        EXPECT_EQ (image.getPixelAt (x, 540), velmora::colours::list) << x;
    }

    EXPECT_EQ (image.getPixelAt (0, 300), border);
    EXPECT_EQ (image.getPixelAt (200, 0), velmora::colours::separator);
    EXPECT_EQ (image.getPixelAt (200, 45), velmora::colours::background);
}

struct SelectionCase
{
    const char* name;
    int selectedRow;
    bool callbackSet;
    const char* expectedIdentifier; // null: nothing handed on
};

class PluginLoaderSelectionTest : public PluginLoaderPanelTest, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P (PluginLoaderSelectionTest, LoadSelectedPluginHandsOnOnlyAListedPlugin)
{
    const auto& c = GetParam();
    juce::StringArray handedOn;
    if (c.callbackSet)
        panel->onPluginSelected = [&] (const juce::PluginDescription& d) { handedOn.add (d.fileOrIdentifier); };

    // Three rows: the two plug-ins, then the blacklisted file.
    ASSERT_EQ (table().getNumRows(), 3);
    if (c.selectedRow >= 0)
        table().selectRow (c.selectedRow);
    else
        table().deselectAllRows();

    panel->loadSelectedPlugin();

    if (c.expectedIdentifier == nullptr)
        EXPECT_TRUE (handedOn.isEmpty());
    else
        EXPECT_EQ (handedOn, juce::StringArray (c.expectedIdentifier));
}

INSTANTIATE_TEST_SUITE_P (Rows, PluginLoaderSelectionTest,
                          ::testing::Values (SelectionCase { "noRow", -1, true, nullptr },
                                             SelectionCase { "firstPlugin", 0, true, "a" },
                                             SelectionCase { "secondPlugin", 1, true, "b" },
                                             SelectionCase { "blacklistedFile", 2, true, nullptr },
                                             SelectionCase { "callbackUnset", 1, false, nullptr }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (PluginLoaderPanelTest, OneRowStaysSelectedWithShiftOrCtrlHeld)
{
    table().selectRowsBasedOnModifierKeys (0, {}, false);
    for (const auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier })
    {
        const auto row = modifier == juce::ModifierKeys::shiftModifier ? 2 : 1;
        table().selectRowsBasedOnModifierKeys (row, juce::ModifierKeys (modifier), false);
        EXPECT_EQ (table().getNumSelectedRows(), 1);
        EXPECT_EQ (table().getSelectedRow (0), row);
    }
}

/** Sends the mouse events of a left double click at a point of a component on the desktop. */
void doubleClick (juce::Component& target, juce::Point<int> localPoint)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = peer->getComponent().getLocalPoint (&target, localPoint).toFloat();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    auto time = juce::Time::currentTimeMillis();

    peer->handleMouseEvent (source, position, {}, pressure, orientation, time);
    for (int click = 0; click < 2; ++click)
    {
        peer->handleMouseEvent (source, position, left, pressure, orientation, time += 20);
        peer->handleMouseEvent (source, position, {}, pressure, orientation, time += 20);
    }
}

TEST (PluginLoaderInEditor, ADoubleClickOnARowLoadsThatPluginIntoTheSlot)
{
    kelvane::test::PreparedProcessor effect;
    auto& processor = effect.processor;
    auto& manager = *processor.pluginManager;
    manager.knownPluginList.addType (FakePluginFormat::describe ("a"));
    const auto kelvane = kelvane::test::describeBuiltVst3();
    manager.knownPluginList.addType (kelvane);

    OpenEditor editor (processor);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->pluginLoader.getBounds().isEmpty(); }, 1000));
    editor->toolbar.pluginsButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! editor->pluginLoader.getBounds().isEmpty(); }, 1000));

    auto& table = editor->pluginLoader.pluginListComponent.getTableListBox();
    // The table shows the list's types in the list's own (sorted) order.
    const auto types = manager.knownPluginList.getTypes();
    const auto row =
        (int) std::distance (types.begin(), std::find_if (types.begin(), types.end(),
                                                          [&] (const auto& t) { return t.isDuplicateOf (kelvane); }));
    ASSERT_LT (row, types.size());
    const auto rowArea = table.getRowPosition (row, true);
    doubleClick (table, rowArea.getCentre().withX (rowArea.getX() + 40));
    EXPECT_EQ (table.getSelectedRow (0), row);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return processor.getHostedPluginInstance() != nullptr; }, 10000));
    EXPECT_EQ (processor.getState().nonParams.hostedPluginIdentifier.get(), kelvane.fileOrIdentifier);
    EXPECT_EQ (processor.getHostedPluginInstance()->getPluginDescription().fileOrIdentifier, kelvane.fileOrIdentifier);

    const auto hostedLatency = processor.getHostedPluginInstance()->getLatencySamples();
    EXPECT_GT (hostedLatency, 0);
    // The hosted VST3 reports its latency from its own message thread, so it may reach the effect
    // after a block has gone by: blocks keep coming, as from a host, until the effect reports it.
    juce::AudioBuffer<float> block (2, effect.blockSize);
    juce::MidiBuffer midi;
    const auto expected = effect.oversamplingLatency() + hostedLatency;
    EXPECT_TRUE (runMessageLoopUntil (
        [&]
        {
            block.clear();
            processor.processBlock (block, midi);
            return processor.getLatencySamples() == expected;
        },
        10000))
        << processor.getLatencySamples() << " instead of " << expected;
}
} // namespace
