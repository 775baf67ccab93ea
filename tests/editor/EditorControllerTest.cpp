/*
 * Tests the editor controller: a timer hides the plug-in list shown at open, the plugins and close
 * buttons toggle it, and the effect, harmonics and auto-gain switches enable the controls that
 * depend on them. Each test drives the message loop so that timers and posted updates get to run.
 */
#include "editor/OpenEditor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::OpenEditor;

// The list counts as shown only when the close button is visible and the loader has a non-empty
// area; the open, close and deactivate buttons must agree on visibility, so a half-shown list
// fails the expectations.
bool listShown (const velmora::PluginEditor& editor)
{
    const auto& loader = editor.pluginLoader;
    EXPECT_EQ (loader.openButton.isVisible(), loader.closeButton.isVisible());
    EXPECT_EQ (loader.deactivateButton.isVisible(), loader.closeButton.isVisible());
    return loader.closeButton.isVisible() && ! loader.getBounds().isEmpty();
}

TEST (EditorController, TheListIsShownAtOpenAndHiddenAbout100MillisecondsLater)
{
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    EXPECT_TRUE (listShown (*editor));
    // With the list shown, the 1500-pixel editor leaves 1100 to the equaliser editor beside the
    // 400-pixel list.
    EXPECT_EQ (editor->eqEditor.getWidth(), 1100);

    // Partway through the hiding delay the list is still up.
    kelvane::test::runMessageLoop (50);
    EXPECT_TRUE (listShown (*editor));

    EXPECT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return ! listShown (*editor); }, 1000));
    // Once the list is hidden, the equaliser editor takes the full 1500 width and the plugins
    // button is back to reopen the list.
    EXPECT_EQ (editor->eqEditor.getWidth(), 1500);
    EXPECT_TRUE (editor->pluginLoader.getBounds().isEmpty());
    EXPECT_TRUE (editor->toolbar.pluginsButton.isVisible());
}

TEST (EditorController, PluginsShowsTheListAndCloseHidesIt)
{
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    // The controller's own timer hides the list first; it must not come in between later.
    ASSERT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return ! listShown (*editor); }, 1000));

    // Off the desktop (as here) the editor is not showing; the list still follows the buttons.
    ASSERT_FALSE (editor->isShowing());
    editor->toolbar.pluginsButton.triggerClick();
    kelvane::test::runMessageLoop (20);
    EXPECT_TRUE (listShown (*editor));
    EXPECT_FALSE (editor->toolbar.pluginsButton.isVisible());
    // The shown list sits against the right edge, 400 wide, and reaches down to 555, the top of
    // the panel row.
    EXPECT_EQ (editor->pluginLoader.getBounds(), juce::Rectangle<int> (1100, 0, 400, 555));

    editor->pluginLoader.closeButton.triggerClick();
    kelvane::test::runMessageLoop (20);
    EXPECT_FALSE (listShown (*editor));
    EXPECT_TRUE (editor->toolbar.pluginsButton.isVisible());
}

struct EnableCase
{
    // The first four fields are the switch settings applied; the last three are the expected
    // enabled states of the auto-gain switch, the type selector and the smoothing selector.
    bool effectOn, harmonicsOn, autoGainOn, sustain;
    bool autoGainSwitchEnabled, typeSelectorEnabled, smoothingEnabled;
};

// Prints a case in gtest's failure messages, so a failing combination is named by its switches.
std::ostream& operator<< (std::ostream& out, const EnableCase& c)
{
    return out << "on " << c.effectOn << ", harmonics " << c.harmonicsOn << ", auto gain " << c.autoGainOn
               << (c.sustain ? ", sustain" : ", transient");
}

class EditorControllerEnableTest : public ::testing::TestWithParam<EnableCase>
{
};

TEST_P (EditorControllerEnableTest, TheSwitchesEnableWhatDependsOnThem)
{
    const auto& c = GetParam();
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    auto& harmonics = editor->paramHarmonics;

    // As the attachments do: toggle states set with synchronous click notification.
    harmonics.autoGainTypeSelector.sustainButton.setToggleState (c.sustain, juce::sendNotificationSync);
    harmonics.autoGainTypeSelector.transientButton.setToggleState (! c.sustain, juce::sendNotificationSync);
    harmonics.autoGainPower.button.setToggleState (c.autoGainOn, juce::sendNotificationSync);
    harmonics.harmonicsPower.button.setToggleState (c.harmonicsOn, juce::sendNotificationSync);
    // The equaliser band's on/off parameter is what the bypass button shows; flushing the
    // parameter broadcasters lets the button follow before the checks below.
    auto& onOff = *effect.params().eqParams.eqParams[0].onOffParam;
    onOff.setValueNotifyingHost (c.effectOn ? 1.0f : 0.0f);
    effect.processor.getState().getParameterListeners().updateBroadcastersFromMessageThread();
    ASSERT_EQ (editor->toolbar.bypassButton.getToggleState(), c.effectOn);

    for (auto* part : std::initializer_list<juce::Component*> { &editor->eqEditor, &editor->paramFocus,
                                                                &editor->paramHarmonics, &editor->paramMix,
                                                                &editor->pluginLoader, &editor->toolbar.pluginsButton })
        EXPECT_EQ (part->isEnabled(), c.effectOn);

    // The switch itself and the preset bar stay usable.
    EXPECT_TRUE (editor->toolbar.bypassButton.isEnabled());
    EXPECT_TRUE (editor->toolbar.presetsComp.isEnabled());

    // Inherited: while the effect is off everything in the panel counts as disabled.
    EXPECT_EQ (harmonics.autoGainPower.button.isEnabled(), c.effectOn && c.autoGainSwitchEnabled);
    EXPECT_EQ (harmonics.autoGainLabel.isEnabled(), c.effectOn && c.autoGainSwitchEnabled);
    // The selectors are in no panel, so the effect's switch does not reach them.
    EXPECT_EQ (harmonics.autoGainTypeSelector.isEnabled(), c.typeSelectorEnabled);
    EXPECT_EQ (harmonics.smoothingSelector.isEnabled(), c.smoothingEnabled);
}

std::vector<EnableCase> enableCases()
{
    // Builds all sixteen combinations of the four switches. The auto-gain switch follows
    // harmonics, the type selector follows auto gain, and smoothing needs both auto gain and
    // sustain; for example, auto gain on with transient leaves smoothing disabled.
    std::vector<EnableCase> cases;
    for (auto effectOn : { true, false })
        for (auto harmonicsOn : { true, false })
            for (auto autoGainOn : { true, false })
                for (auto sustain : { true, false })
                    cases.push_back (
                        { effectOn, harmonicsOn, autoGainOn, sustain, harmonicsOn, autoGainOn, autoGainOn && sustain });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Switches, EditorControllerEnableTest, ::testing::ValuesIn (enableCases()));
} // namespace
