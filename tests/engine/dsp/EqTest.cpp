#include "source/engine/dsp/Eq.h"

#include "kit/state/MinimalProcessor.h"
#include "support/AllocationCounter.h"
#include "support/PreparedProcessor.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::makeNoise;
using kelvane::test::makeSine;
using kelvane::test::rmsDecibels;
using kelvane::test::setPlainValue;

constexpr double eqSampleRate = 48000.0;
constexpr int eqBlockSize = 512;
constexpr int bandRampSamples = 2400; // 0.05 s at 48 kHz

constexpr int lowShelfType = 0, bellType = 1, highShelfType = 2;

struct BandSettings
{
    int type = bellType;
    float frequency = 1000.0f;
    float q = 0.71f;
    float gainDB = 12.0f;
};

/** A plug-in state of its own, so that each test decides the band's parameters. */
class BandState
{
public:
    explicit BandState (const BandSettings& settings) { set (settings); }

    void set (const BandSettings& settings)
    {
        auto& band = state.params.eqParams.eqParams[0];
        setPlainValue (*band.typeParam, (float) settings.type);
        setPlainValue (*band.freqParam, settings.frequency);
        setPlainValue (*band.qParam, settings.q);
        setPlainValue (*band.gainParam, settings.gainDB);
        setPlainValue (*band.onOffParam, 1.0f);
    }

    kelvane::test::MinimalProcessor processor;
    velmora::PluginState state { processor };
};

void prepare (velmora::Eq& eq, int numChannels)
{
    eq.prepare ({ eqSampleRate, (juce::uint32) eqBlockSize, (juce::uint32) numChannels });
}

/** Runs the signal through the band block by block, in place; `beforeBlock` may move parameters. */
void process (velmora::Eq& eq, juce::AudioBuffer<float>& signal, const std::function<void (int)>& beforeBlock = {})
{
    for (int start = 0, block = 0; start < signal.getNumSamples(); start += eqBlockSize, ++block)
    {
        if (beforeBlock)
            beforeBlock (block);

        const auto length = std::min (eqBlockSize, signal.getNumSamples() - start);
        auto view = juce::dsp::AudioBlock<float> (signal).getSubBlock ((size_t) start, (size_t) length);
        const kelvane::test::ScopedAllocationCounter allocations;
        eq.process (juce::dsp::ProcessContextReplacing<float> (view));
        EXPECT_EQ (allocations.getCount(), 0u) << "block " << block;
    }
}

/** The level of a tone (measured over whole periods once the filter has settled), in dB. */
double toneLevel (const juce::AudioBuffer<float>& signal, int channel, int start, int length)
{
    return rmsDecibels (signal, channel, start, length);
}
} // namespace

TEST (Eq, BellChangesItsFrequencyByTheBandGainInEitherDirection)
{
    // The band's matched design meets its gain at the centre frequency (1e-6 dB off, measured).
    const struct
    {
        std::uint8_t mode;
        double expectedDB;
    } cases[] = { { velmora::Eq::preEmphasisMode, 12.0 }, { velmora::Eq::inverseMode, -12.0 } };

    for (const auto& c : cases)
    {
        BandState band ({ bellType, 1000.0f, 0.71f, 12.0f });
        velmora::Eq eq (band.state, c.mode);
        prepare (eq, 2);

        const auto input = makeSine (2, 48000, 1000.0, eqSampleRate, 0.1f);
        auto output = input;
        process (eq, output);

        // 24000 samples are 500 periods of 1 kHz.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (toneLevel (output, channel, 24000, 24000) - toneLevel (input, channel, 24000, 24000),
                         c.expectedDB, 0.001)
                << "mode " << (int) c.mode;
    }
}

TEST (Eq, InverseBandUndoesThePreEmphasis)
{
    const BandSettings cases[] = {
        { bellType, 1000.0f, 0.71f, 12.0f },
        { lowShelfType, 20.0f, 18.0f, 12.0f },
        { highShelfType, 20000.0f, 0.1f, 7.5f },
        { bellType, 5000.0f, 3.0f, 0.0f }, // unity: both bands leave the signal as it is
    };

    for (const auto& settings : cases)
    {
        BandState band (settings);
        velmora::Eq preEmphasis (band.state, velmora::Eq::preEmphasisMode);
        velmora::Eq inverse (band.state, velmora::Eq::inverseMode);
        prepare (preEmphasis, 2);
        prepare (inverse, 2);

        const auto input = makeNoise (2, 16 * eqBlockSize, 0.5f, 11);
        auto output = input;
        process (preEmphasis, output);
        process (inverse, output);

        // Each band runs in double precision; what remains is the rounding of each band's float
        // output, one float step (6e-8 at 0.5) at most as measured; the tolerance allows four.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LE (kelvane::test::maxDifference (output, input, channel, 0, input.getNumSamples()), 2.4e-7f)
                << "type " << settings.type << " at " << settings.frequency << " Hz, " << settings.gainDB << " dB";
    }
}

TEST (Eq, TypeChangeFromLowShelfToHighShelfHasNoStep)
{
    // At 100 Hz a +12 dB low shelf at 1 kHz lifts the tone about fourfold and the high shelf
    // leaves it nearly as it is: switching filters between two samples would jump by several
    // times the tone's largest step from one sample to the next.
    BandState band ({ lowShelfType, 1000.0f, 0.71f, 12.0f });
    velmora::Eq eq (band.state, velmora::Eq::preEmphasisMode);
    prepare (eq, 2);

    constexpr int changeBlock = 20;
    auto output = makeSine (2, (changeBlock + 20) * eqBlockSize, 100.0, eqSampleRate, 0.2f);
    process (eq, output,
             [&] (int block)
             {
                 if (block == changeBlock)
                     band.set ({ highShelfType, 1000.0f, 0.71f, 12.0f });
             });

    auto largestStep = [&output] (int start, int end)
    {
        auto largest = 0.0f;
        for (int n = start; n < end; ++n)
            largest = std::max (largest, std::abs (output.getSample (0, n) - output.getSample (0, n - 1)));
        return largest;
    };

    const auto changeStart = changeBlock * eqBlockSize;
    const auto stepBefore = largestStep (changeStart - 4 * eqBlockSize, changeStart);
    EXPECT_LE (largestStep (changeStart, changeStart + 2 * eqBlockSize), stepBefore * 1.05f);

    // The change did happen: the tone is back near its own level.
    const auto levelBefore = toneLevel (output, 0, changeStart - 4 * eqBlockSize, 4 * eqBlockSize);
    const auto levelAfter = toneLevel (output, 0, output.getNumSamples() - 4 * eqBlockSize, 4 * eqBlockSize);
    EXPECT_GT (levelBefore - levelAfter, 10.0);
}

TEST (Eq, GainRampsOnAStraightLineInDecibelsOverFiftyMilliseconds)
{
    BandState band ({ bellType, 1000.0f, 0.71f, 0.0f });
    velmora::Eq eq (band.state, velmora::Eq::preEmphasisMode);
    prepare (eq, 2);

    constexpr int changeBlock = 4;
    const auto input = makeSine (2, (changeBlock + 20) * eqBlockSize, 1000.0, eqSampleRate, 0.1f);
    auto output = input;
    process (eq, output,
             [&] (int block)
             {
                 if (block == changeBlock)
                     band.set ({ bellType, 1000.0f, 0.71f, 12.0f });
             });

    // One period (48 samples) centred on a quarter, half and three quarters of the ramp, then
    // after its end. The filter's output lags its moving coefficients by about 0.1 dB.
    const auto rampStart = changeBlock * eqBlockSize;
    const struct
    {
        int centre;
        double expectedDB, tolerance;
    } points[] = {
        { rampStart + bandRampSamples / 4, 3.0, 0.2 },
        { rampStart + bandRampSamples / 2, 6.0, 0.2 },
        { rampStart + 3 * bandRampSamples / 4, 9.0, 0.2 },
        { rampStart + bandRampSamples + 480, 12.0, 0.001 },
    };
    for (const auto& point : points)
        EXPECT_NEAR (toneLevel (output, 0, point.centre - 24, 48) - toneLevel (input, 0, point.centre - 24, 48),
                     point.expectedDB, point.tolerance)
            << (point.centre - rampStart) << " samples into the ramp";
}

TEST (Eq, MonoBlockIsFilteredLikeTheLeftChannelOfAStereoBlock)
{
    const BandSettings settings { highShelfType, 3000.0f, 1.2f, 9.0f };
    BandState monoBand (settings), stereoBand (settings);
    velmora::Eq mono (monoBand.state, velmora::Eq::preEmphasisMode);
    velmora::Eq stereo (stereoBand.state, velmora::Eq::preEmphasisMode);
    prepare (mono, 1);
    prepare (stereo, 2);

    auto stereoSignal = makeNoise (2, 8 * eqBlockSize, 0.5f, 12);
    juce::AudioBuffer<float> monoSignal (1, stereoSignal.getNumSamples());
    monoSignal.copyFrom (0, 0, stereoSignal, 0, 0, stereoSignal.getNumSamples());

    process (mono, monoSignal);
    process (stereo, stereoSignal);

    // The lanes of a batch never mix, so the left lane's result is the same to the bit whatever
    // the other lane carries.
    EXPECT_EQ (kelvane::test::maxDifference (monoSignal, stereoSignal, 0, 0, monoSignal.getNumSamples()), 0.0f);
}
