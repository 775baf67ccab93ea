/*
 * Checks SmoothedBufferValue. After prepare and reset, each process (target, length) fills a
 * buffer of length smoothed values read through getSmoothedBuffer, and isSmoothing tells whether a
 * ramp is under way. rampSamples drives it block by block towards one target and joins the blocks
 * into one sequence. The tests pin the ramp at 50 ms at each rate tested. They check that it runs
 * straight in dB for Multiplicative and straight for Linear, lands exactly on the target, and
 * restarts in full from the current value when the target changes. They also check that it stops
 * smoothing after reset without a value.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kit/dsp/SmoothedBufferValue.h"

namespace
{
using Multiplicative = juce::ValueSmoothingTypes::Multiplicative;
using Linear = juce::ValueSmoothingTypes::Linear;

/** Runs the value towards the target for numSamples in blocks of blockSize; returns every sample
    and, per block, whether it was reported as smoothing. */
template <typename Smoothing>
std::vector<double> rampSamples (kit::SmoothedBufferValue<double, Smoothing>& value, double target, int numSamples,
                                 int blockSize, std::vector<bool>* smoothingPerBlock = nullptr)
{
    std::vector<double> samples;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block is shorter when numSamples is not a multiple of blockSize: 2205 + 3000 =
        // 5205 samples in blocks of 1000 end with a block of 205.
        const auto length = std::min (blockSize, numSamples - start);
        value.process (target, length);
        samples.insert (samples.end(), value.getSmoothedBuffer(), value.getSmoothedBuffer() + length);
        if (smoothingPerBlock != nullptr)
            smoothingPerBlock->push_back (value.isSmoothing());
    }
    return samples;
}
} // namespace

TEST (SmoothedBufferValue, MultiplicativeRampIsStraightInDecibelsAndLandsAfterTheRampLength)
{
    struct Case
    {
        double sampleRate;
        int blockSize;
        int expectedRampLength;
    };
    const Case cases[] = {
        { 48000.0, 64, 2400 }, { 44100.0, 1000, 2205 }, { 96000.0, 1, 4800 }, { 192000.0, 512, 9600 }
    };

    for (const auto& c : cases)
    {
        kit::SmoothedBufferValue<double, Multiplicative> gain;
        gain.prepare (c.sampleRate, c.blockSize);
        gain.reset (1.0);
        const auto target = std::pow (10.0, 12.0 / 20.0);

        std::vector<bool> smoothing;
        // Three blocks past the ramp, to see the value hold at the target and the smoothing flag
        // drop.
        const auto samples =
            rampSamples (gain, target, c.expectedRampLength + 3 * c.blockSize, c.blockSize, &smoothing);
        const auto n = c.expectedRampLength;

        ASSERT_EQ (gain.getRampLengthInSamples(), n) << c.sampleRate;
        // The last ramp sample, index n - 1, must equal the target exactly, while the one before
        // must still be below it.
        EXPECT_EQ (samples[(size_t) n - 1], target) << c.sampleRate;
        EXPECT_LT (samples[(size_t) n - 2], target) << c.sampleRate;
        for (size_t k = 0; k < samples.size(); ++k)
        {
            // Sample k has covered (k + 1) / n of the 12 dB, capped at 12 after the ramp; at 48
            // kHz, sample 1199 should read 6 dB.
            const auto expectedDecibels = 12.0 * (double) std::min ((int) k + 1, n) / n;
            ASSERT_NEAR (20.0 * std::log10 (samples[k]), expectedDecibels, 1.0e-9) << c.sampleRate << " sample " << k;
        }

        // Blocks holding ramp values report smoothing; the ones after the ramp do not.
        const auto lastRampBlock = (size_t) ((n - 1) / c.blockSize);
        // The last ramp sample n - 1 falls in block (n - 1) / blockSize: at 48 kHz with blocks of
        // 64 that is block 37 (2399 / 64), so blocks 0 to 37 report smoothing and later ones do
        // not.
        for (size_t block = 0; block < smoothing.size(); ++block)
            EXPECT_EQ (smoothing[block], block <= lastRampBlock) << c.sampleRate << " block " << block;
    }
}

TEST (SmoothedBufferValue, LinearRampIsStraightAndLandsAfterTheRampLength)
{
    kit::SmoothedBufferValue<double, Linear> value;
    value.prepare (48000.0, 100);
    value.reset (-1.0);

    // Each sample steps by 4 / 2400 from -1 towards 3, holding at 3 from sample 2399 onwards.
    const auto samples = rampSamples (value, 3.0, 2600, 100);
    for (size_t k = 0; k < samples.size(); ++k)
        ASSERT_NEAR (samples[k], -1.0 + 4.0 * (double) std::min ((int) k + 1, 2400) / 2400.0, 1.0e-12) << k;
    EXPECT_EQ (samples[2399], 3.0);
}

TEST (SmoothedBufferValue, RampsOfAGainAndItsReciprocalStayReciprocals)
{
    kit::SmoothedBufferValue<double, Multiplicative> gain, inverseGain;
    for (auto* value : { &gain, &inverseGain })
        value->prepare (44100.0, 256);
    gain.reset (1.0);
    inverseGain.reset (1.0);

    // New targets arrive mid-ramp, so every ramp starts from a value that is itself a ramp value.
    double worstRelativeError = 0.0;
    // Each block is 256 samples, shorter than the 2205-sample ramp at 44.1 kHz, so the changes of
    // target arrive mid-ramp.
    for (auto decibels : { 12.0, -3.0, -3.0, 6.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 11.0 })
    {
        // Each pair of targets multiplies to 1, so the product of the two buffers must stay at 1
        // within 1e-14 on every sample.
        gain.process (std::pow (10.0, decibels / 20.0), 256);
        inverseGain.process (std::pow (10.0, -decibels / 20.0), 256);
        for (int n = 0; n < 256; ++n)
            worstRelativeError = std::max (
                worstRelativeError, std::abs (gain.getSmoothedBuffer()[n] * inverseGain.getSmoothedBuffer()[n] - 1.0));
    }
    EXPECT_LT (worstRelativeError, 1.0e-14);
}

TEST (SmoothedBufferValue, NewTargetMidRampStartsAFullRampFromTheCurrentValue)
{
    kit::SmoothedBufferValue<double, Multiplicative> value;
    value.prepare (48000.0, 1000);
    value.reset (1.0);
    // 1000 of the 2400 samples of the ramp from 1 to 4 leave the value mid-ramp.
    value.process (4.0, 1000);
    const auto midRamp = value.getCurrentValue();

    // The new target 0.5 takes a full 2400 samples from the current value, not the 1400 left of
    // the old ramp.
    const auto samples = rampSamples (value, 0.5, 2400, 1000);
    // log2 moves from log2 (midRamp) to -1 in 2400 equal steps.
    const auto start = std::log2 (midRamp);
    EXPECT_NEAR (std::log2 (samples[0]), start + (-1.0 - start) / 2400.0, 1.0e-12);
    EXPECT_NEAR (std::log2 (samples[1199]), start + (-1.0 - start) / 2.0, 1.0e-12);
    EXPECT_EQ (samples[2399], 0.5);
}

TEST (SmoothedBufferValue, ResetJumpsToTheTarget)
{
    kit::SmoothedBufferValue<double, Multiplicative> value;
    value.prepare (48000.0, 64);
    value.reset (1.0);
    value.process (8.0, 64);
    // One block of 64 samples towards 8 leaves the value still ramping.
    ASSERT_TRUE (value.isSmoothing());

    // After reset without an argument, a block towards the same target 8 must be flat at 8 and
    // report no smoothing.
    value.reset();
    value.process (8.0, 64);
    EXPECT_FALSE (value.isSmoothing());
    for (int n = 0; n < 64; ++n)
        EXPECT_EQ (value.getSmoothedBuffer()[n], 8.0);
}
