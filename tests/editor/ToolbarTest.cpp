/*
 * Tests the toolbar, the shared look and feel and the preset menu against a prepared processor
 * with an open editor. The fixture attaches a HostRecorder to the processor in SetUp and detaches
 * it in TearDown, so each test can count the gesture begins, ends and value changes a host would
 * receive. hostSets writes the first EQ band's on/off parameter as a host would and then flushes
 * the parameter broadcasters, which is how a host-side change reaches the bypass button. The free
 * tests check preset loading into non-parameter state, pixel colours of a toolbar snapshot, and
 * what two editors share when one of them closes.
 */
#include "editor/OpenEditor.h"
#include "source/editor/lnf/Colours.h"
#include "support/HostRecorder.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::HostRecorder;
using kelvane::test::OpenEditor;

class ToolbarTest : public ::testing::Test
{
protected:
    // The recorder is attached only after every member is built, so nothing the editor does while
    // opening is counted.
    void SetUp() override { effect.processor.addListener (&host); }
    void TearDown() override { effect.processor.removeListener (&host); }

    juce::RangedAudioParameter& onOff() { return *effect.params().eqParams.eqParams[0].onOffParam; }
    juce::ImageButton& bypassButton() { return editor->toolbar.bypassButton; }

    // Stands in for the host: the flush after the write delivers the change to the editor's
    // listeners at once, so the assertions that follow see it.
    void hostSets (float value)
    {
        onOff().setValue (value);
        effect.processor.getState().getParameterListeners().updateBroadcastersFromMessageThread();
    }

    // Declared before editor because the editor is built from effect.processor.
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor { effect.processor };
    HostRecorder host;
};

TEST_F (ToolbarTest, AClickOnTheSwitchIsOneCompleteGesture)
{
    // The effect starts on and shows it as a set toggle, so a click must take the on/off value to
    // 0.
    ASSERT_TRUE (bypassButton().getToggleState());
    EXPECT_EQ (bypassButton().getButtonText(), "Bypass");

    bypassButton().triggerClick();
    // Lets the click's queued callbacks run before the recorder is read.
    kelvane::test::runMessageLoop (20);

    // A click must send exactly one begin, one value and one end.
    EXPECT_EQ (onOff().getValue(), 0.0f);
    EXPECT_EQ (host.totalBegins(), 1);
    EXPECT_EQ (host.totalEnds(), 1);
    EXPECT_EQ (host.totalValueChanges(), 1);
}

TEST_F (ToolbarTest, AHostChangeFlipsTheSwitchAndSendsNothingBack)
{
    hostSets (0.0f);
    EXPECT_FALSE (bypassButton().getToggleState());
    hostSets (1.0f);
    EXPECT_TRUE (bypassButton().getToggleState());

    // Changes that came from the host must not be echoed back as gestures.
    EXPECT_EQ (host.totalBegins(), 0);
    EXPECT_EQ (host.totalEnds(), 0);
    EXPECT_EQ (host.totalValueChanges(), 0);
}

TEST_F (ToolbarTest, TheSwitchsAlphaFollowsTheEffectsState)
{
    EXPECT_EQ (bypassButton().getAlpha(), 1.0f);
    hostSets (0.0f);
    // With the effect off the button is drawn at half opacity.
    EXPECT_NEAR (bypassButton().getAlpha(), 0.5f, 1.0f / 255.0f); // kept as 8 bits
    hostSets (1.0f);
    EXPECT_EQ (bypassButton().getAlpha(), 1.0f);
}

TEST_F (ToolbarTest, APresetThatBringsAPluginWritesItsIdentity)
{
    // Invokes the preset callback directly, as a preset file carrying a hosted plugin would; both
    // strings must reach the state unchanged.
    editor->toolbar.presetFileInterface.onLoadHostedPlugin ("some-plugin", "4.AAAAAA");
    kelvane::test::runMessageLoop (20);

    auto& nonParams = effect.processor.getState().nonParams;
    EXPECT_EQ (nonParams.hostedPluginIdentifier.get(), "some-plugin");
    EXPECT_EQ (nonParams.hostedPluginState.get(), "4.AAAAAA");
}

TEST (Toolbar, PaintsTheBoxBehindThePresetBar)
{
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    // Snapshot of a 1500 × 50 area of the toolbar.
    const auto image = editor->toolbar.createComponentSnapshot ({ 0, 0, 1500, 50 }, true);

    // Inside the box, between the arrow and the name; outside it, the toolbar's background.
    EXPECT_EQ (image.getPixelAt (575, 13).getARGB(), velmora::colours::control.getARGB());
    EXPECT_EQ (image.getPixelAt (530, 25).getARGB(), velmora::colours::background.getARGB());
    // The bottom row of the 50 px image, y 49, is the border line.
    EXPECT_EQ (image.getPixelAt (600, 49).getARGB(), velmora::colours::border.getARGB());
}

TEST (EditorLook, ClosingOneOfTwoEditorsLeavesTheOthersLook)
{
    // Runs both closing orders, since either editor may be the one left open.
    for (const auto closeFirstOpenedFirst : { true, false })
    {
        kelvane::test::PreparedProcessor first, second;
        auto a = std::make_unique<OpenEditor> (first.processor);
        auto b = std::make_unique<OpenEditor> (second.processor);
        auto* look = &juce::LookAndFeel::getDefaultLookAndFeel();
        // With editors open, the default look is a GlobalLNF.
        ASSERT_NE (dynamic_cast<velmora::lnf::GlobalLNF*> (look), nullptr);

        (closeFirstOpenedFirst ? a : b).reset();
        // Closing one editor must not replace the look the other still uses.
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look);

        (closeFirstOpenedFirst ? b : a).reset();
        // Once both are closed the default look is no longer a GlobalLNF.
        EXPECT_EQ (dynamic_cast<velmora::lnf::GlobalLNF*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
}

/** Menu windows on the screen (JUCE names each "menu"). */
int openMenusOnTheDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    auto open = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isVisible())
            ++open;
    return open;
}

TEST (EditorLook, ClosingAnotherEditorLeavesThisEditorsMenuOpen)
{
    kelvane::test::PreparedProcessor first, second;
    OpenEditor withMenu (first.processor), other (second.processor);

    auto& presets = withMenu->toolbar.presetsComp;
    const auto onTheName = presets.getLocalBounds().getCentre().toFloat();
    // A mouse-up at the centre of the presets component opens the preset menu; the ASSERT stops
    // the test if no menu appeared.
    presets.mouseUp (kelvane::test::mouseEventOn (presets, onTheName, onTheName));
    ASSERT_EQ (openMenusOnTheDesktop(), 1) << "the preset menu";

    other.close();
    EXPECT_EQ (openMenusOnTheDesktop(), 1);

    // The last editor takes the look that draws its menu with it: the menu goes too.
    withMenu.close();
    EXPECT_EQ (openMenusOnTheDesktop(), 0);
    // Runs the queued callbacks left by the closes while the processors still exist.
    kelvane::test::runMessageLoop (20);
}
} // namespace
