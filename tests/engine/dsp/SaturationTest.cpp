/*
 * Checks the saturation curves and their drive ramps at the upsampled rate. The fixture owns a
 * processor, a plug-in state and a Saturation built on that state. setDrives and select write the
 * parameters, and prepare starts the stage. process runs one block with the right channel the
 * negation of the left, and asserts that the block allocates nothing. The cases cover exact curve
 * values for warmth, crunch and grit, crunch clipping, which drive each type reads, and how the
 * drive ramp behaves while harmonics are off and after reset.
 */
#include "source/engine/dsp/Saturation.h"

#include "kit/state/MinimalProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ParameterValues.h"
#include "tests/engine/dsp/SaturationStages.h"
#include <gtest/gtest.h>

namespace
{
using namespace kelvane::test::saturation_stages;

constexpr int driveRampSamples = 4800; // 0.05 s at the upsampled rate

class SaturationTest : public ::testing::Test
{
protected:
    void setDrives (float warmthDB, float crunchDB, float gritDB)
    {
        kelvane::test::setPlainValue (*state.params.warmthSaturator, warmthDB);
        kelvane::test::setPlainValue (*state.params.crunchSaturator, crunchDB);
        kelvane::test::setPlainValue (*state.params.gritSaturator, gritDB);
    }

    void select (int type, bool harmonicsOn = true)
    {
        kelvane::test::setPlainValue (*state.params.saturationType, (float) type);
        kelvane::test::setPlainValue (*state.params.harmonicOnOff, harmonicsOn ? 1.0f : 0.0f);
    }

    void prepare() { saturation.prepare ({ upsampledRate, 8192, 2 }); }

    /** Runs one block with the given left samples and their negatives on the right. */
    juce::AudioBuffer<float> process (const std::vector<float>& left)
    {
        // The right channel carries the negated input, so every check also expects an odd curve
        // applied equally to both channels.
        juce::AudioBuffer<float> buffer (2, (int) left.size());
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            buffer.setSample (0, i, left[(size_t) i]);
            buffer.setSample (1, i, -left[(size_t) i]);
        }

        juce::dsp::AudioBlock<float> block (buffer);
        // The counter covers only the process call, not the buffer set up above.
        const kelvane::test::ScopedAllocationCounter allocations;
        saturation.process (juce::dsp::ProcessContextReplacing<float> (block));
        EXPECT_EQ (allocations.getCount(), 0u) << "the block allocated";
        return buffer;
    }

    kelvane::test::MinimalProcessor processor;
    velmora::PluginState state { processor };
    velmora::Saturation saturation { state };
};

TEST_F (SaturationTest, CurveValues)
{
    struct Case
    {
        const char* name;
        int type;
        bool harmonicsOn;
        float driveDB;
        std::vector<float> input, expected;
        float tolerance;
    };
    // Crunch at 30 dB multiplies by about 31.62, so even 0.0317 becomes about 1.002 and clips to
    // exactly 1. Warmth at 0 dB gives tanh of the input, 0.76159 for an input of 1.
    const Case cases[] = {
        // xsimd's tanh is within one float step of the true value.
        { "Warmth 0 dB", warmth, true, 0.0f, { 1.0f, 0.5f, 0.0f }, { 0.76159416f, 0.46211716f, 0.0f }, 2.0e-7f },
        { "Warmth 12 dB", warmth, true, 12.0f, { 0.1f }, { 0.37832822f }, 2.0e-7f }, // tanh (0.398107)
        { "Crunch 30 dB clips at exactly 1",
          crunch,
          true,
          30.0f,
          { 0.1f, 0.0317f, -0.05f, 10.0f },
          { 1.0f, 1.0f, -1.0f, 1.0f },
          0.0f },
        { "Grit 0 dB", grit, true, 0.0f, { 1.0f, 10.0f, 0.0f }, { 1.0f / 1.1f, 10.0f / 70.4f, 0.0f }, 1.0e-7f },
        { "Grit -6 dB", grit, true, -6.0f, { 1.0f }, { 0.87037051f }, 2.0e-7f }, // u = 0.501187
        { "None passes", none, true, 30.0f, { 1.0f, 10.0f, -0.25f }, { 1.0f, 10.0f, -0.25f }, 0.0f },
        { "harmonic_onOff off passes", warmth, false, 30.0f, { 1.0f, 10.0f, -0.25f }, { 1.0f, 10.0f, -0.25f }, 0.0f },
    };

    for (const auto& c : cases)
    {
        // All three drives take the case's value, with grit's capped at 15 dB, so whichever type
        // is selected sees a drive.
        setDrives (c.driveDB, c.driveDB, juce::jmin (c.driveDB, 15.0f));
        select (c.type, c.harmonicsOn);
        prepare(); // the drive is reached at once, without a ramp

        const auto output = process (c.input);
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto expected = c.expected[(size_t) i];
            // A zero tolerance selects exact comparison, which the clipping and pass-through rows
            // need.
            if (c.tolerance == 0.0f)
            {
                EXPECT_EQ (output.getSample (0, i), expected) << c.name << ", sample " << i;
                EXPECT_EQ (output.getSample (1, i), -expected) << c.name << ", sample " << i;
            }
            else
            {
                EXPECT_NEAR (output.getSample (0, i), expected, c.tolerance) << c.name << ", sample " << i;
                EXPECT_NEAR (output.getSample (1, i), -expected, c.tolerance) << c.name << ", sample " << i;
            }
        }
    }
}

TEST_F (SaturationTest, CrunchAt30dBClipsAnUpsampledSineAtExactlyOne)
{
    setDrives (0.0f, 30.0f, 0.0f);
    select (crunch);
    prepare();

    // One full cycle of a sine with amplitude 0.1 over 96 samples.
    std::vector<float> sine (96);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * (double) i / 96.0);

    const auto output = process (sine);
    // 30 dB is a gain of 10^1.5, about 31.62, so the 0.1 peak becomes about 3.16 and clips.
    const auto driveGain = std::pow (10.0f, 1.5f);
    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        const auto driven = driveGain * sine[(size_t) i];
        // Below 1 in magnitude, crunch passes the driven sample unchanged to within 1e-6; at 1 or
        // above, the output is exactly ±1.
        if (std::abs (driven) >= 1.0f)
            EXPECT_EQ (std::abs (output.getSample (0, i)), 1.0f) << "sample " << i;
        else
            EXPECT_NEAR (output.getSample (0, i), driven, 1.0e-6f) << "sample " << i;
    }
    // The sine's peaks clip, so the block's range is exactly -1 to 1.
    EXPECT_EQ (output.findMinMax (0, 0, 96), juce::Range<float> (-1.0f, 1.0f));
}

TEST_F (SaturationTest, OnlyTheSelectedCurvesDriveRamps)
{
    setDrives (0.0f, 0.0f, 0.0f);
    select (crunch);
    prepare();

    // Turning Warmth while Crunch is selected changes nothing: Crunch at 0 dB passes 0.5.
    kelvane::test::setPlainValue (*state.params.warmthSaturator, 30.0f);
    // The block is 9600 samples, twice the ramp length, so a warmth ramp running in the background
    // would have finished by its end.
    const auto crunchOutput = process (std::vector<float> (2 * driveRampSamples, 0.5f));
    EXPECT_EQ (crunchOutput.findMinMax (0, 0, 2 * driveRampSamples), juce::Range<float> (0.5f, 0.5f));

    // Selecting Warmth then ramps its drive from the held 0 dB to 30 dB over 0.05 s.
    select (warmth);
    // A small input keeps tanh far from its flat top, so atanh recovers the applied gain
    // precisely.
    constexpr float input = 0.01f;
    const auto output = process (std::vector<float> (driveRampSamples + 100, input));

    const auto targetGain = std::pow (10.0f, 1.5f);
    // The linear ramp adds (31.62 - 1) / 4800, about 0.00638, to the gain at each sample.
    const auto step = (targetGain - 1.0f) / (float) driveRampSamples;
    for (const int i : { 0, 1, 1199, 2399, 4798, 4799, 4899 })
    {
        // Sample i has gain 1 + step * (i + 1), capped at 4800 steps. So sample 0 already carries
        // one step, and from sample 4799 on the gain is the full 31.62.
        const auto expectedGain = 1.0f + step * (float) juce::jmin (i + 1, driveRampSamples);
        // The ramp adds its step 4800 times in single precision: allow a third of one step.
        EXPECT_NEAR (std::atanh (output.getSample (0, i)) / input, expectedGain, step / 3.0f) << "sample " << i;
    }
}

TEST_F (SaturationTest, RampsHoldWhileHarmonicsAreOffAndAfterReset)
{
    setDrives (0.0f, 0.0f, 0.0f);
    select (warmth);
    prepare();

    // While off nothing is read or advanced; switched on again, the drive ramps from 0 dB.
    select (warmth, false);
    kelvane::test::setPlainValue (*state.params.warmthSaturator, 30.0f);
    // Runs 9600 samples while off, long enough for a whole ramp had one been advancing, then
    // resets.
    process (std::vector<float> (2 * driveRampSamples, 0.01f));
    saturation.reset();

    select (warmth, true);
    const auto output = process ({ 0.01f });
    const auto firstStepGain = 1.0f + (std::pow (10.0f, 1.5f) - 1.0f) / (float) driveRampSamples;
    // The first sample after switching on has the 0 dB drive plus a single step. So neither the
    // time off nor the reset moved the drive towards 30 dB.
    EXPECT_NEAR (output.getSample (0, 0), std::tanh (0.01f * firstStepGain), 1.0e-7f);
}
} // namespace
