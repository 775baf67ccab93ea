/*
 * Tests a one-band equaliser whose band switches among low shelf, peaking and high shelf filters,
 * run on double-pair batches (left in lane 0, right in lane 1) and on plain doubles. runStereo
 * feeds noise block by block, applying settings before each block. The output is compared with
 * reference filters of fixed settings driven by calcCoefs and processSample. The tests fix the
 * behaviour: type and on/off changes cross-fade linearly over one block and the outgoing filter
 * restarts cleared, frequency changes ramp per sample in log frequency, and reset skips fades and
 * ramps.
 */
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/Decibels.h"

#include "kit/dsp/BufferConversion.h"
#include "kit/dsp/EQBand.h"
#include "kit/dsp/EQProcessor.h"
#include "kit/dsp/HighShelfFilter.h"
#include "kit/dsp/LowShelfFilter.h"
#include "kit/dsp/PeakingFilter.h"

namespace
{
using kelvane::test::linearGain;
using Batch = kit::DoublePairBatch;

// The tests rely on type indices 0, 1 and 2 selecting these three filters in this order, matching
// lowShelfType, peakingType and highShelfType.
template <typename SampleType>
using StandardBand = kit::EQ::EQBand<SampleType, kit::LowShelfFilter<SampleType>, kit::PeakingFilter<SampleType>,
                                     kit::HighShelfFilter<SampleType>>;

// Every helper below sets and checks band index 0 only.
template <typename SampleType>
using StandardEQ = kit::EQ::EQProcessor<SampleType, 1, StandardBand<SampleType>>;

constexpr int lowShelfType = 0, peakingType = 1, highShelfType = 2;
constexpr double processorSampleRate = 48000.0;
// The equaliser's ramp length is not set here; CoefficientsFollowTheRampSampleBySample expects its
// ramps to take this many samples.
constexpr int rampLength = 2400; // 0.05 s at 48 kHz

struct BandSettings
{
    double frequency = 1000.0;
    double q = 0.71;
    // Linear amplitude, not decibels; the tests pass linearGain of a dB value, and 1.0 is 0 dB.
    double gain = 1.0;
    int type = peakingType;
    bool on = true;
};

template <typename SampleType>
void apply (StandardEQ<SampleType>& eq, const BandSettings& settings)
{
    eq.setCutoffFrequency (0, settings.frequency);
    eq.setQValue (0, settings.q);
    eq.setGain (0, settings.gain);
    eq.setFilterType (0, settings.type);
    eq.setBandOnOff (0, settings.on);
}

struct Stereo
{
    std::vector<double> left, right;
    size_t size() const { return left.size(); }
};

Stereo makeNoise (int numSamples, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    Stereo signal { std::vector<double> ((size_t) numSamples), std::vector<double> ((size_t) numSamples) };
    for (size_t n = 0; n < signal.size(); ++n)
    {
        signal.left[n] = noise (random);
        signal.right[n] = noise (random);
    }
    return signal;
}

/** Runs a stereo signal through a channel-pair equaliser in blocks; before each block,
    settingsForBlock gives the band's settings. */
Stereo runStereo (StandardEQ<Batch>& eq, const Stereo& input, int blockSize,
                  const std::function<BandSettings (int block)>& settingsForBlock)
{
    kit::Buffer<Batch> buffer;
    // One batch channel carries both stereo channels; setCurrentSize shrinks only a final partial
    // block.
    buffer.setMaxSize (1, blockSize);
    Stereo output = input;
    // Settings are applied before each block is processed, so a change at block b first affects
    // that block's samples; block numbers start at 0 on every call.
    for (int block = 0, start = 0; start < (int) input.size(); ++block, start += blockSize)
    {
        apply (eq, settingsForBlock (block));
        const auto length = std::min (blockSize, (int) input.size() - start);
        buffer.setCurrentSize (1, length);
        auto* pairs = buffer.getWritePointer (0);
        for (int k = 0; k < length; ++k)
            pairs[k] = Batch { input.left[(size_t) (start + k)], input.right[(size_t) (start + k)] };
        eq.processBlock (buffer);
        for (int k = 0; k < length; ++k)
        {
            output.left[(size_t) (start + k)] = pairs[k].get (0);
            output.right[(size_t) (start + k)] = pairs[k].get (1);
        }
    }
    return output;
}

StandardEQ<Batch> makePreparedStereoEQ (const BandSettings& settings, int blockSize)
{
    StandardEQ<Batch> eq;
    apply (eq, settings);
    // Settings are applied before prepare, and the tests expect exact reference output from sample
    // 0, with no initial ramp or fade.
    eq.prepare ({ processorSampleRate, (juce::uint32) blockSize, 1 });
    return eq;
}

/** A reference filter of fixed settings running both channels of a signal from a cleared state. */
template <typename Filter>
struct ReferenceFilter
{
    // Channels 0 and 1 get separate filter state; coefficients are computed once, so this
    // reference never ramps.
    explicit ReferenceFilter (const BandSettings& settings)
    {
        filter.prepare (2);
        filter.calcCoefs (settings.frequency, settings.q, settings.gain, processorSampleRate);
    }

    /** The filtered samples start .. start + length of both channels (in order), continuing the state. */
    Stereo process (const Stereo& input, int start, int length)
    {
        // Filter state persists between calls, so calls over adjacent ranges, made in sample
        // order, equal one call over the whole range.
        Stereo output;
        for (int n = start; n < start + length; ++n)
        {
            output.left.push_back (filter.processSample (input.left[(size_t) n], 0));
            output.right.push_back (filter.processSample (input.right[(size_t) n], 1));
        }
        return output;
    }

    Filter filter;
};

/** Expects output[start ..] to be the cross-fade (1 - t) from + t to with t = (k + 1) / length. */
void expectCrossFade (const Stereo& output, int start, const Stereo& from, const Stereo& to, const char* context)
{
    // The fade length is from.size(), one block in these tests; t reaches 1 at the last sample, so
    // that sample is purely the new path. With length 256, sample 0 gives t = 1/256.
    const auto length = from.size();
    for (size_t k = 0; k < length; ++k)
    {
        const auto t = (double) (k + 1) / (double) length;
        ASSERT_NEAR (output.left[(size_t) start + k], (1.0 - t) * from.left[k] + t * to.left[k], 1.0e-12)
            << context << " " << k;
        ASSERT_NEAR (output.right[(size_t) start + k], (1.0 - t) * from.right[k] + t * to.right[k], 1.0e-12)
            << context << " " << k;
    }
}

// A tolerance of 0.0 demands bit-exact equality, used where an off band must pass its input
// untouched.
void expectSame (const Stereo& output, int start, const Stereo& expected, double tolerance, const char* context)
{
    for (size_t k = 0; k < expected.size(); ++k)
    {
        ASSERT_NEAR (output.left[(size_t) start + k], expected.left[k], tolerance) << context << " " << k;
        ASSERT_NEAR (output.right[(size_t) start + k], expected.right[k], tolerance) << context << " " << k;
    }
}

Stereo slice (const Stereo& signal, int start, int length)
{
    // The input over a range, used as the expected output of a band that is off.
    return { { signal.left.begin() + start, signal.left.begin() + start + length },
             { signal.right.begin() + start, signal.right.begin() + start + length } };
}
} // namespace

TEST (EQProcessor, TypeChangeCrossFadesOverOneBlockAndClearsTheOldFilter)
{
    constexpr int blockSize = 256;
    BandSettings settings { 1000.0, 0.71, linearGain (12.0), lowShelfType, true };
    const auto input = makeNoise (9 * blockSize, 1);

    auto eq = makePreparedStereoEQ (settings, blockSize);
    const auto output = runStereo (eq, input, blockSize,
                                   [settings] (int block)
                                   {
                                       auto s = settings;
                                       // High shelf in blocks 4 to 6 and low shelf otherwise, so
                                       // fades fall in blocks 4 and 7.
                                       s.type = (block >= 4 && block < 7) ? highShelfType : lowShelfType;
                                       return s;
                                   });

    // The high shelf first sees input at block 4, and the low shelf returning at block 7 is
    // expected to restart cleared, so fresh references that start at those blocks model them.
    ReferenceFilter<kit::LowShelfFilter<double>> lowShelfFromStart (settings);
    ReferenceFilter<kit::HighShelfFilter<double>> highShelfFromBlock4 (settings);
    ReferenceFilter<kit::LowShelfFilter<double>> lowShelfFromBlock7 (settings); // cleared after block 4

    expectSame (output, 0, lowShelfFromStart.process (input, 0, 4 * blockSize), 1.0e-12, "low shelf");
    // In block 4 the old low shelf keeps running on its own state while the high shelf starts from
    // zero, and the output is their cross-fade.
    expectCrossFade (output, 4 * blockSize, lowShelfFromStart.process (input, 4 * blockSize, blockSize),
                     highShelfFromBlock4.process (input, 4 * blockSize, blockSize), "fade to high shelf");
    expectSame (output, 5 * blockSize, highShelfFromBlock4.process (input, 5 * blockSize, 2 * blockSize), 1.0e-12,
                "high shelf");
    // The fade back mixes the high shelf, running continuously since block 4, with a low shelf
    // starting from zero state.
    expectCrossFade (output, 7 * blockSize, highShelfFromBlock4.process (input, 7 * blockSize, blockSize),
                     lowShelfFromBlock7.process (input, 7 * blockSize, blockSize), "fade back to low shelf");
    expectSame (output, 8 * blockSize, lowShelfFromBlock7.process (input, 8 * blockSize, blockSize), 1.0e-12,
                "low shelf again");
}

TEST (EQProcessor, OnOffCrossFadesAndAnOffBandPassesTheInput)
{
    constexpr int blockSize = 300;
    BandSettings settings { 2000.0, 1.5, linearGain (9.0), peakingType, true };
    const auto input = makeNoise (8 * blockSize, 2);

    auto eq = makePreparedStereoEQ (settings, blockSize);
    const auto output = runStereo (eq, input, blockSize,
                                   [settings] (int block)
                                   {
                                       auto s = settings;
                                       // Off in blocks 3 to 5: fade out over block 3, exact bypass
                                       // in blocks 4 and 5, fade in over block 6.
                                       s.on = ! (block >= 3 && block < 6);
                                       return s;
                                   });

    ReferenceFilter<kit::PeakingFilter<double>> bandFromStart (settings);
    // Starting this reference at block 6 asserts that the band's filter is cleared while off, not
    // resumed with its state from block 3.
    ReferenceFilter<kit::PeakingFilter<double>> bandFromBlock6 (settings); // reset while off

    expectSame (output, 0, bandFromStart.process (input, 0, 3 * blockSize), 1.0e-12, "on");
    expectCrossFade (output, 3 * blockSize, bandFromStart.process (input, 3 * blockSize, blockSize),
                     slice (input, 3 * blockSize, blockSize), "fade out");
    expectSame (output, 4 * blockSize, slice (input, 4 * blockSize, 2 * blockSize), 0.0, "off");
    expectCrossFade (output, 6 * blockSize, slice (input, 6 * blockSize, blockSize),
                     bandFromBlock6.process (input, 6 * blockSize, blockSize), "fade in");
    expectSame (output, 7 * blockSize, bandFromBlock6.process (input, 7 * blockSize, blockSize), 1.0e-12, "on again");
}

TEST (EQProcessor, CoefficientsFollowTheRampSampleBySample)
{
    constexpr int blockSize = 500;
    BandSettings settings { 1000.0, 0.71, linearGain (12.0), peakingType, true };
    const auto input = makeNoise (10 * blockSize, 3);

    auto eq = makePreparedStereoEQ (settings, blockSize);
    const auto output = runStereo (eq, input, blockSize,
                                   [settings] (int block)
                                   {
                                       auto s = settings;
                                       // Only the frequency changes, from 1 kHz to 4 kHz at block
                                       // 2.
                                       s.frequency = block >= 2 ? 4000.0 : 1000.0;
                                       return s;
                                   });

    // From block 2 on, the frequency moves from 1 kHz to 4 kHz in equal steps of its logarithm,
    // one step per sample, and stays at 4 kHz after rampLength samples.
    kit::PeakingFilter<double> reference;
    reference.prepare (2);
    Stereo expected;
    for (int n = 0; n < (int) input.size(); ++n)
    {
        // With 2 * blockSize = 1000, sample 999 gets step 0 (1 kHz), sample 1000 is the first
        // ramped sample with step 1, and from sample 3399 on step is 2400, giving 1000 * 4 = 4000
        // Hz.
        const auto step = juce::jlimit (0, rampLength, n - 2 * blockSize + 1);
        // 4 to the power step / rampLength moves in equal steps of log frequency; before and after
        // the ramp the coefficients are recomputed with the same values each sample.
        reference.calcCoefs (1000.0 * std::pow (4.0, (double) step / rampLength), settings.q, settings.gain,
                             processorSampleRate);
        expected.left.push_back (reference.processSample (input.left[(size_t) n], 0));
        expected.right.push_back (reference.processSample (input.right[(size_t) n], 1));
    }
    expectSame (output, 0, expected, 1.0e-9, "frequency ramp");
}

TEST (EQProcessor, ResetStartsWithoutFadeAndWithTheRampsAtTheirTargets)
{
    constexpr int blockSize = 128;
    const auto input = makeNoise (blockSize, 4);
    BandSettings before { 500.0, 0.71, 1.0, lowShelfType, true };
    BandSettings after { 3000.0, 2.0, linearGain (-7.0), highShelfType, true };

    auto eq = makePreparedStereoEQ (before, blockSize);
    // This block leaves filter state and ramps at before; after is then applied and reset is
    // called without any processing in between.
    runStereo (eq, input, blockSize, [before] (int) { return before; });
    apply (eq, after);
    eq.reset();
    // A fresh high shelf at after's settings must match from sample 0: no type fade, no ramp of
    // frequency, Q or gain, and no old state.
    const auto output = runStereo (eq, input, blockSize, [after] (int) { return after; });

    ReferenceFilter<kit::HighShelfFilter<double>> reference (after);
    expectSame (output, 0, reference.process (input, 0, blockSize), 1.0e-12, "after reset");

    // Switched off, then reset: the next block passes unchanged, without a fade out.
    after.on = false;
    apply (eq, after);
    eq.reset();
    // With the band off, the output must equal the input bit-exactly, with no fade out from the
    // high shelf that was on.
    expectSame (runStereo (eq, input, blockSize, [after] (int) { return after; }), 0, input, 0.0, "off after reset");
}

TEST (EQProcessor, BandThenInverseBandReturnsTheInputOnceSettled)
{
    // The two bands get the same settings with the gain in dB negated, changed while playing: gain,
    // type, frequency and Q, on/off. Once the ramps and fades are over and the filters' transients
    // have died away, the pair is transparent to rounding.
    constexpr int blockSize = 480;
    const auto settingsForBlock = [] (int block, double sign)
    {
        BandSettings s;
        // 0 dB before block 5, 12 dB from block 5 and 6 dB from block 40; the type changes at
        // block 12, frequency and Q at block 20, and the band is off in blocks 26 to 29.
        const auto decibels = block >= 40 ? 6.0 : (block >= 5 ? 12.0 : 0.0);
        s.gain = linearGain (sign * decibels);
        s.type = block >= 12 ? highShelfType : peakingType;
        s.frequency = block >= 20 ? 3000.0 : 1000.0;
        s.q = block >= 20 ? 2.0 : 0.71;
        s.on = ! (block >= 26 && block < 30);
        return s;
    };
    const auto input = makeNoise (70 * blockSize, 5);

    auto band = makePreparedStereoEQ (settingsForBlock (0, 1.0), blockSize);
    // A negated dB value gives the reciprocal linear gain.
    auto inverseBand = makePreparedStereoEQ (settingsForBlock (0, -1.0), blockSize);
    // The second equaliser processes the first one's output with the same settings on the same
    // block numbers, so their ramps and fades run in step.
    const auto boosted = runStereo (band, input, blockSize, [&] (int block) { return settingsForBlock (block, 1.0); });
    const auto output =
        runStereo (inverseBand, boosted, blockSize, [&] (int block) { return settingsForBlock (block, -1.0); });

    const auto settledFrom = 60 * blockSize; // 0.05 s of ramp and 0.15 s of decay after the last change
    expectSame (output, settledFrom, slice (input, settledFrom, 10 * blockSize), 1.0e-9, "settled");

    // The settled range must also show the first band changing the signal by more than 0.1 (left
    // channel only), so the match above comes from cancellation, not from two bands doing nothing.
    double boostedDifference = 0.0;
    for (auto n = (size_t) settledFrom; n < input.size(); ++n)
        boostedDifference = std::max (boostedDifference, std::abs (boosted.left[n] - input.left[n]));
    EXPECT_GT (boostedDifference, 0.1) << "the band itself must not be transparent";
}

TEST (EQProcessor, MonoBlockRunsInLaneZeroLikeADoubleBand)
{
    constexpr int blockSize = 256;
    const auto settingsForBlock = [] (int block)
    {
        // Gain goes from 3 dB to 10 dB at block 2, peaking becomes low shelf at block 6, and the
        // band is off in blocks 8 and 9, so a ramp, a type fade and both on/off fades are
        // compared.
        BandSettings s { 800.0, 1.2, linearGain (block >= 2 ? 10.0 : 3.0), block >= 6 ? lowShelfType : peakingType,
                         true };
        s.on = block != 8 && block != 9;
        return s;
    };
    // Only the left channel is used, as a mono signal.
    const auto input = makeNoise (12 * blockSize, 6).left;

    StandardEQ<Batch> pairEQ;
    StandardEQ<double> doubleEQ;
    apply (pairEQ, settingsForBlock (0));
    apply (doubleEQ, settingsForBlock (0));
    pairEQ.prepare ({ processorSampleRate, blockSize, 1 });
    doubleEQ.prepare ({ processorSampleRate, blockSize, 1 });

    kit::Buffer<double> expected;
    kit::Buffer<Batch> pairs;
    expected.setMaxSize (1, blockSize);
    pairs.setMaxSize (1, blockSize);
    juce::AudioBuffer<float> block (1, blockSize);

    for (int b = 0; b < 12; ++b)
    {
        for (int k = 0; k < blockSize; ++k)
        {
            // The input is rounded to float first, and the double equaliser gets those same float
            // values, so both equalisers see identical samples.
            block.setSample (0, k, (float) input[(size_t) (b * blockSize + k)]);
            expected.getWritePointer (0)[k] = (double) block.getSample (0, k);
        }
        apply (pairEQ, settingsForBlock (b));
        apply (doubleEQ, settingsForBlock (b));

        // Packing one channel leaves lane 1 of the single pair at zero.
        kit::BufferConversion::packChannelPairs (juce::dsp::AudioBlock<float> (block), pairs);
        pairEQ.processBlock (pairs);
        doubleEQ.processBlock (expected);

        for (int k = 0; k < blockSize; ++k)
            ASSERT_EQ (pairs.getReadPointer (0)[k].get (1), 0.0) << "lane 1, block " << b << ", sample " << k;
        for (int k = 0; k < blockSize; ++k)
            ASSERT_NEAR (pairs.getReadPointer (0)[k].get (0), expected.getReadPointer (0)[k], 1.0e-12)
                << "block " << b << ", sample " << k;
    }
}

TEST (EQProcessor, StaysFiniteOverSampleRatesBlockSizesAndExtremeSettings)
{
    // Settings at the ends of 20 Hz to 20 kHz, Q 0.1 to 18 and plus or minus 12 dB; the fifth one
    // is switched off.
    const BandSettings extremes[] = {
        { 20.0, 18.0, linearGain (12.0), lowShelfType, true },
        { 20000.0, 0.1, linearGain (-12.0), highShelfType, true },
        { 20000.0, 18.0, linearGain (12.0), peakingType, true },
        { 20.0, 0.1, linearGain (-12.0), peakingType, true },
        { 20.0, 18.0, linearGain (-12.0), highShelfType, false },
        { 20000.0, 18.0, linearGain (12.0), lowShelfType, true },
    };

    for (auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (auto blockSize : { 1, 32, 512, 1000 })
        {
            StandardEQ<Batch> eq;
            apply (eq, extremes[0]);
            eq.prepare ({ rate, (juce::uint32) blockSize, 1 });
            // Half a second of noise at each rate.
            const auto numSamples = (int) rate / 2;
            const auto input = makeNoise (numSamples, 7);
            // A new extreme every 0.05 s: ramps, type and on/off fades all run into each other.
            const auto samplesPerSetting = (int) rate / 20;
            const auto output =
                runStereo (eq, input, blockSize,
                           [&] (int block) { return extremes[(size_t) (block * blockSize / samplesPerSetting) % 6]; });

            for (size_t n = 0; n < output.size(); ++n)
                for (auto y : { output.left[n], output.right[n] })
                {
                    // The three checks need finite output, no subnormal values, and magnitudes
                    // below 1000 for input in [-1, 1].
                    ASSERT_TRUE (std::isfinite (y)) << rate << " Hz, block " << blockSize << ", sample " << n;
                    ASSERT_FALSE (std::fpclassify (y) == FP_SUBNORMAL) << rate << " Hz, block " << blockSize;
                    ASSERT_LT (std::abs (y), 1000.0) << rate << " Hz, block " << blockSize << ", sample " << n;
                }
        }
}
