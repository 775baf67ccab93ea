/*
 * Checks the harmonic trim, a gain that follows the selected saturation drive, by feeding it
 * blocks of ones so that each output sample is the gain it applied. TrimRig owns a processor, the
 * plug-in state built on it and the trim built on that state. Its process method also asserts that
 * a block allocates nothing and that both channels get the same gain. The tests cover the target
 * gain per type and drive, the linear fade-in on first activation, bypass through either switch,
 * ramp length after a new rate, the jump on reset or a second prepare, and two auto-gain
 * parameters that must not matter.
 */
#include "source/engine/dsp/HarmonicTrim.h"

#include "kit/state/MinimalProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ParameterValues.h"
#include "tests/engine/dsp/SaturationStages.h"

#include <gtest/gtest.h>

namespace
{
using namespace kelvane::test::saturation_stages;

constexpr int trimRampSamples = 4800; // floor (96000 * 0.0500000007)

// Converts decibels to a linear amplitude: -20 dB gives 0.1 and 6 dB about 1.995.
float gainOf (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

/** A trim on its own plug-in state, fed with blocks of ones on two channels. */
class TrimRig
{
public:
    // Both switches start on, because with either one off the trim passes its input unchanged, as
    // the bypass test shows.
    TrimRig()
    {
        kelvane::test::setPlainValue (*state.params.harmonicOnOff, 1.0f);
        kelvane::test::setPlainValue (*state.params.autoGainOnOff, 1.0f);
    }

    // All three drives get the same value, so only the type decides which drive the trim follows.
    void select (int type, float driveDB)
    {
        kelvane::test::setPlainValue (*state.params.saturationType, (float) type);
        for (auto* drive : { state.params.warmthSaturator.get(), state.params.crunchSaturator.get(),
                             state.params.gritSaturator.get() })
            kelvane::test::setPlainValue (*drive, driveDB);
    }

    void prepare (double sampleRate = upsampledRate) { trim.prepare ({ sampleRate, 8192, 2 }); }

    /** The gains applied to a block of numSamples ones (left channel; the right must match). */
    std::vector<float> process (int numSamples)
    {
        // With every input sample at 1, each output sample is exactly the gain applied to it.
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, numSamples);

        juce::dsp::AudioBlock<float> block (buffer);
        {
            const kelvane::test::ScopedAllocationCounter allocations;
            trim.process (juce::dsp::ProcessContextReplacing<float> (block));
            EXPECT_EQ (allocations.getCount(), 0u) << "the block allocated";
        }

        std::vector<float> gains (buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples);
        EXPECT_EQ (gains, std::vector<float> (buffer.getReadPointer (1), buffer.getReadPointer (1) + numSamples))
            << "the channels were trimmed differently";
        return gains;
    }

    /** Lets the first-activation fade-in finish, then returns the steady gain. */
    float settledGain()
    {
        // The first block runs the whole 4800-sample fade-in, so the next block must be flat, with
        // its minimum equal to its maximum.
        process (trimRampSamples);
        const auto gains = process (64);
        EXPECT_EQ (*std::min_element (gains.begin(), gains.end()), *std::max_element (gains.begin(), gains.end()));
        return gains.back();
    }

    // Members are built in declaration order, and this order is needed: the state takes the
    // processor and the trim takes the state.
    kelvane::test::MinimalProcessor processor;
    velmora::PluginState state { processor };
    velmora::HarmonicTrim trim { state };
};

TEST (HarmonicTrimTest, TrimLevelFollowsTheSelectedDrive)
{
    struct Case
    {
        int type;
        float driveDB, trimDB;
    };
    // The warmth and crunch rows lie on one line, falling 13/18 dB of trim per dB of drive, from
    // +6 dB at -6 dB drive to -20 dB at 30 dB. The grit rows fall 17/21 dB per dB, from 0 dB at -6
    // dB to -17 dB at 15 dB. With no type selected the trim is 0 dB.
    const Case cases[] = {
        { warmth, -6.0f, 6.0f },        { warmth, 0.0f, 1.6666667f }, { warmth, 12.0f, -7.0f },
        { warmth, 15.0f, -9.1666667f }, { warmth, 30.0f, -20.0f },    { crunch, -6.0f, 6.0f },
        { crunch, 0.0f, 1.6666667f },   { crunch, 30.0f, -20.0f },    { grit, -6.0f, 0.0f },
        { grit, 0.0f, -4.8571429f },    { grit, 15.0f, -17.0f },      { none, 30.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // A fresh rig for each case, so no ramp carries over from the previous one.
        TrimRig rig;
        rig.select (c.type, c.driveDB);
        rig.prepare();
        // The tolerance is relative: two parts per million of the expected gain.
        EXPECT_NEAR (rig.settledGain(), gainOf (c.trimDB), 2.0e-6f * gainOf (c.trimDB))
            << "type " << c.type << ", drive " << c.driveDB << " dB";
    }
}

TEST (HarmonicTrimTest, FirstActivationFadesInFromSilence)
{
    TrimRig rig;
    rig.select (warmth, 0.0f);
    rig.prepare();

    const auto target = gainOf (1.6666667f);
    // Sample i gets target * (i + 1) / 4800. So the first sample already carries one step, sample
    // 2399 has half the target, and sample 4799 has all of it.
    const auto gains = rig.process (trimRampSamples + 10);
    EXPECT_NEAR (gains[0], target / trimRampSamples, 1.0e-6f);
    EXPECT_NEAR (gains[trimRampSamples / 2 - 1], target / 2.0f, 1.0e-5f);
    EXPECT_LT (gains[trimRampSamples - 2], target);
    // From sample 4799 on, the gain must hold exactly, with no drift past the end of the ramp.
    for (size_t i = trimRampSamples - 1; i < gains.size(); ++i)
        ASSERT_EQ (gains[i], gains[trimRampSamples - 1]) << "sample " << i;
    EXPECT_NEAR (gains.back(), target, 1.0e-6f);
}

TEST (HarmonicTrimTest, SwitchedOffPassesAndResumesFromTheLastGain)
{
    TrimRig rig;
    rig.select (warmth, 30.0f);
    rig.prepare();
    const auto settled = rig.settledGain();

    // Each switch is tried in turn, autoGainOnOff first, on a trim that has settled at 30 dB of
    // warmth drive.
    for (auto* gate : { rig.state.params.autoGainOnOff.get(), rig.state.params.harmonicOnOff.get() })
    {
        kelvane::test::setPlainValue (*gate, 0.0f);
        kelvane::test::setPlainValue (*rig.state.params.warmthSaturator, -6.0f); // not read while off
        // While off, ones pass unchanged, and the -6 dB drive set in the meantime must have no
        // effect.
        EXPECT_EQ (rig.process (16), std::vector<float> (16, 1.0f));

        kelvane::test::setPlainValue (*rig.state.params.warmthSaturator, 30.0f);
        kelvane::test::setPlainValue (*gate, 1.0f);
        // Switched back on with the same drive, the trim resumes at the settled gain at once, with
        // no new fade-in.
        EXPECT_EQ (rig.process (16), std::vector<float> (16, settled));
    }
}

TEST (HarmonicTrimTest, NewDriveRampsOverTheTimeOfTheLatestRate)
{
    TrimRig rig;
    // Grit at -6 dB has a 0 dB trim, so the settled gain is exactly 1.
    rig.select (grit, -6.0f);
    rig.prepare();
    ASSERT_FLOAT_EQ (rig.settledGain(), 1.0f);

    rig.prepare (48000.0); // 2400 samples per ramp
    kelvane::test::setPlainValue (*rig.state.params.gritSaturator, 15.0f);
    // The gain ramps linearly from 1 towards the target: sample i gets 1 + (target - 1) * (i + 1)
    // / 2400. So sample 1199 is halfway, and sample 2399 reaches the target and holds it.
    const auto gains = rig.process (2410);

    const auto target = gainOf (-17.0f);
    EXPECT_NEAR (gains[1199], 0.5f * (1.0f + target), 1.0e-5f);
    EXPECT_GT (gains[2398], target);
    EXPECT_NEAR (gains[2399], target, 1.0e-6f);
    EXPECT_EQ (gains[2409], gains[2399]);
}

TEST (HarmonicTrimTest, ResetAndPrepareJumpToTheTarget)
{
    for (const bool byReset : { true, false })
    {
        TrimRig rig;
        rig.select (crunch, 30.0f);
        rig.prepare();
        // Only 100 of the 4800 fade-in samples have passed, so the gain is still far below the
        // target.
        rig.process (100); // partway into the fade-in

        if (byReset)
            rig.trim.reset();
        else
            rig.prepare();

        // Either route must land exactly on the -20 dB gain of crunch at 30 dB, with no ramp.
        EXPECT_EQ (rig.process (8), std::vector<float> (8, gainOf (-20.0f))) << (byReset ? "reset" : "prepare");
    }
}

TEST (HarmonicTrimTest, AutoGainTypeAndSmoothingChangeNothing)
{
    // Both rigs run the same steps; only the second also changes the auto-gain type and smoothing.
    TrimRig plain, changed;
    for (auto* rig : { &plain, &changed })
    {
        rig->select (warmth, 12.0f);
        rig->prepare();
        rig->process (1000);
    }

    kelvane::test::setPlainValue (*changed.state.params.autoGainType, 1.0f);
    kelvane::test::setPlainValue (*changed.state.params.autoGainSmoothing, 2.0f);
    for (auto* rig : { &plain, &changed })
        kelvane::test::setPlainValue (*rig->state.params.warmthSaturator, 0.0f);

    // The outputs are compared bit for bit, so those two parameters must not touch the trim at
    // all.
    EXPECT_EQ (plain.process (6000), changed.process (6000));
}
} // namespace
