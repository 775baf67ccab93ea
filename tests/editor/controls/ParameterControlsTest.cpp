/*
 * Tests the parameter-bound controls on their own, with no editor: a dry/wet knob, boolean
 * switches and RadioButton. The fixture builds a prepared processor, an 84 × 100 knob on the
 * dry/wet parameter and a HostRecorder, which is attached in the constructor and detached in the
 * destructor. Each test drives a control directly with mouse events, typed text or clicks, then
 * checks the parameter value and what the host received. expectOneGestureOn requires exactly one
 * begin and end on one parameter with every value inside it. hostSets sets a value as the host
 * would, broadcasts it and clears the recorder, so only what a control sends back is counted.
 */
#include "source/editor/controls/BooleanParameterComponent.h"
#include "source/editor/controls/RadioButton.h"
#include "source/editor/controls/SliderParameterComponent.h"
#include "support/HostRecorder.h"
#include "support/MouseEvents.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using namespace kelvane::test;

class ParameterControlsTest : public ::testing::Test
{
protected:
    ParameterControlsTest()
    {
        // Gives the knob a size so the mouse positions below land on it and its value box is laid
        // out.
        knob.setBounds (0, 0, 84, 100);
        effect.processor.addListener (&host);
    }
    ~ParameterControlsTest() override { effect.processor.removeListener (&host); }

    kit::ParameterListeners& listeners() { return effect.processor.getState().getParameterListeners(); }
    juce::RangedAudioParameter& dryWet() { return *effect.params().dryWet; }
    // Plain value the tests compare against, for example 0.3 after typing 30 into the value box.
    float plainDryWet() { return dryWet().convertFrom0to1 (dryWet().getValue()); }
    int dryWetIndex() { return dryWet().getParameterIndex(); }

    void expectOneGestureOn (int parameterIndex)
    {
        EXPECT_EQ (host.begins[parameterIndex], 1);
        EXPECT_EQ (host.ends[parameterIndex], 1);
        // begins is keyed by parameter index, so a size of 1 means no other parameter started a
        // gesture.
        EXPECT_EQ (host.begins.size(), 1u);
        // A drag may send several values, so only at least one is required.
        EXPECT_GE (host.valueChanges[parameterIndex], 1);
        EXPECT_EQ (host.valuesOutsideGestures, 0);
    }

    void hostSets (juce::RangedAudioParameter& parameter, float plainValue)
    {
        setPlainValue (parameter, plainValue);
        listeners().updateBroadcastersFromMessageThread();
        // Cleared so that a test counts only what the control sends back in response.
        host.clear();
    }

    PreparedProcessor effect;
    // Declared after effect because it reads dryWet() and listeners(), which both depend on
    // effect.
    velmora::SliderParameterComponent knob { dryWet(), listeners() };
    HostRecorder host;
};

TEST_F (ParameterControlsTest, AKnobIsNamedByItsParameterAndShowsItsValueBoxBelow)
{
    // The component ID is the parameter's ID.
    EXPECT_EQ (knob.getComponentID(), "dry_wet");
    EXPECT_EQ (knob.slider.getBounds(), knob.getLocalBounds());
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (knob.slider.getTextBoxHeight(), 21);
    EXPECT_TRUE (knob.slider.isTextBoxEditable());
}

TEST_F (ParameterControlsTest, ADragIsOneGestureFromPressToRelease)
{
    auto& slider = knob.slider;
    const juce::Point<float> press { 42.0f, 40.0f };
    // In RotaryVerticalDrag style, moving up from y 40 to y 10 raises the value, and every event
    // keeps the press point as its mouse-down position.
    slider.mouseDown (mouseEventOn (slider, press, press));
    for (auto y : { 35.0f, 25.0f, 10.0f })
        slider.mouseDrag (mouseEventOn (slider, { 42.0f, y }, press));
    slider.mouseUp (mouseEventOn (slider, { 42.0f, 10.0f }, press));

    EXPECT_GT (plainDryWet(), 0.5f);
    expectOneGestureOn (dryWetIndex());
}

TEST_F (ParameterControlsTest, ATypedValueIsOneGesture)
{
    // The slider's first child is its value box; a synchronous text change commits the value as
    // typing would.
    auto* valueBox = dynamic_cast<juce::Label*> (knob.slider.getChildComponent (0));
    ASSERT_NE (valueBox, nullptr);
    valueBox->setText ("30", juce::sendNotificationSync);

    EXPECT_NEAR (plainDryWet(), 0.3f, 1.0e-4f);
    expectOneGestureOn (dryWetIndex());
}

TEST_F (ParameterControlsTest, ADoubleClickResetsToTheDefaultAsOneGesture)
{
    // Starts away from the default so that the reset is visible.
    hostSets (dryWet(), 0.2f);
    // A click count of 2 makes this a double click.
    knob.slider.mouseDoubleClick (mouseEventOn (knob.slider, { 42.0f, 40.0f }, { 42.0f, 40.0f }, {}, 2));

    EXPECT_NEAR (dryWet().getValue(), dryWet().getDefaultValue(), 1.0e-6f);
    expectOneGestureOn (dryWetIndex());
}

TEST_F (ParameterControlsTest, TheWheelLeavesTheParameterAlone)
{
    const auto before = dryWet().getValue();
    // A vertical wheel step of 1 with no reversal, smoothing or inertia.
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    knob.slider.mouseWheelMove (mouseEventOn (knob.slider, { 42.0f, 40.0f }, { 42.0f, 40.0f }), wheel);

    EXPECT_EQ (dryWet().getValue(), before);
    EXPECT_TRUE (host.valueChanges.empty());
}

TEST_F (ParameterControlsTest, AHostChangeMovesTheKnobAndSendsNothingBack)
{
    hostSets (dryWet(), 0.8f);
    EXPECT_NEAR (knob.slider.getValue(), 0.8, 1.0e-6);
    EXPECT_TRUE (host.valueChanges.empty());
}

/** Counts the clicks a button reports to its listeners. */
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

TEST_F (ParameterControlsTest, ASwitchIsNamedByItsParameterAndEachClickIsOneGesture)
{
    auto& autoGain = *effect.params().autoGainOnOff;
    velmora::BooleanParameterComponent<juce::TextButton> power { autoGain, listeners() };
    EXPECT_EQ (power.getComponentID(), "auto_gain_onOff");
    EXPECT_EQ (power.button.getButtonText(), "On");
    // The switch starts matching the parameter.
    EXPECT_EQ (power.button.getToggleState(), autoGain.get());

    const auto before = autoGain.get();
    power.button.triggerClick();
    // triggerClick posts the click asynchronously, so the message loop must run before the checks.
    runMessageLoop (20);

    EXPECT_NE (autoGain.get(), before);
    EXPECT_TRUE (power.button.getToggleState() == autoGain.get());
    expectOneGestureOn (autoGain.getParameterIndex());
}

TEST_F (ParameterControlsTest, AHostChangeTogglesTheSwitchCallsItsListenersOnceAndSendsNothingBack)
{
    auto& harmonics = *effect.params().harmonicOnOff;
    velmora::BooleanParameterComponent<juce::TextButton> power { harmonics, listeners() };
    EXPECT_EQ (power.getComponentID(), "harmonic_onOff");
    EXPECT_EQ (power.button.getButtonText(), "HarmonicsOn");
    ClickCounter counter;
    power.button.addListener (&counter);

    // Flips the parameter from whatever value it currently holds.
    hostSets (harmonics, harmonics.get() ? 0.0f : 1.0f);
    EXPECT_EQ (power.button.getToggleState(), harmonics.get());
    // A host change must reach the button's listeners exactly once, yet send nothing to the host.
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (host.valueChanges.empty());
    power.button.removeListener (&counter);
}

TEST (RadioButton, TwoClicksEndWhereTheyStartedAndSwitchNoOtherButtonOff)
{
    // Two buttons that start independent: only the second one is on.
    velmora::RadioButton first, second;
    second.setToggleState (true, juce::dontSendNotification);

    first.triggerClick();
    runMessageLoop (20);
    EXPECT_TRUE (first.getToggleState());
    // Turning the first on leaves the second on.
    EXPECT_TRUE (second.getToggleState());

    first.triggerClick();
    runMessageLoop (20);
    // A second click turns the first off again, while the second stays on.
    EXPECT_FALSE (first.getToggleState());
    EXPECT_TRUE (second.getToggleState());
}
} // namespace
