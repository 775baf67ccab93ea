/*
 * Checks that kit::SliderAttachment couples a juce::Slider to the dry/wet parameter in both
 * directions. Slider edits must reach the host as begin, value-change and end gestures, counted by
 * a HostRecorder that SetUp adds to the processor's listeners and TearDown removes; host edits
 * must move the slider without sending anything back; and the slider must take the parameter's
 * range and default.
 */
#include "kit/gui/SliderAttachment.h"
#include "support/HostRecorder.h"
#include "support/PreparedProcessor.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::HostRecorder;

class SliderAttachmentTest : public ::testing::Test
{
protected:
    void SetUp() override { effect.processor.addListener (&host); }
    void TearDown() override { effect.processor.removeListener (&host); }

    juce::RangedAudioParameter& dryWet() { return *effect.params().dryWet; }

    kelvane::test::PreparedProcessor effect;
    juce::Slider slider;
    // Members initialise in declaration order, so effect and slider exist before the attachment is
    // built from them.
    kit::SliderAttachment attachment { dryWet(), effect.processor.getState().getParameterListeners(), slider };
    HostRecorder host;
};

TEST_F (SliderAttachmentTest, ADragIsOneGestureFromPressToRelease)
{
    {
        // The scoped drag brackets all three setValue calls, giving one begin and one end around
        // three value changes.
        const juce::Slider::ScopedDragNotification drag (slider);
        for (auto value : { 0.2, 0.4, 0.6 })
            slider.setValue (value, juce::sendNotificationSync);
    }

    EXPECT_EQ (host.totalBegins(), 1);
    EXPECT_EQ (host.totalEnds(), 1);
    EXPECT_EQ (host.totalValueChanges(), 3);
    // The parameter's normalised value is converted to its plain range before comparing with the
    // last slider value.
    EXPECT_NEAR (dryWet().convertFrom0to1 (dryWet().getValue()), 0.6f, 1.0e-6f);
}

TEST_F (SliderAttachmentTest, ATypedValueOrAKeyPressIsOneCompleteGesture)
{
    // Without a drag in progress, a single setValue is reported as a whole gesture of its own.
    slider.setValue (0.3, juce::sendNotificationSync);

    EXPECT_EQ (host.totalBegins(), 1);
    EXPECT_EQ (host.totalEnds(), 1);
    EXPECT_EQ (host.totalValueChanges(), 1);
}

TEST_F (SliderAttachmentTest, AHostChangeMovesTheSliderAndSendsNothingBack)
{
    // Set as the host would, then the listeners are updated on the message thread so the slider
    // can follow; the zero total shows nothing echoed back.
    dryWet().setValue (dryWet().convertTo0to1 (0.8f));
    effect.processor.getState().getParameterListeners().updateBroadcastersFromMessageThread();

    EXPECT_NEAR (slider.getValue(), 0.8, 1.0e-6);
    EXPECT_EQ (host.totalBegins() + host.totalEnds() + host.totalValueChanges(), 0);
}

TEST_F (SliderAttachmentTest, TheSliderTakesTheParametersRangeAndDefault)
{
    EXPECT_EQ (slider.getMinimum(), (double) dryWet().getNormalisableRange().start);
    EXPECT_EQ (slider.getMaximum(), (double) dryWet().getNormalisableRange().end);
    EXPECT_NEAR (slider.getDoubleClickReturnValue(), dryWet().convertFrom0to1 (dryWet().getDefaultValue()), 1.0e-6);
}
} // namespace
