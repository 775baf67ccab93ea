#include "support/PreparedProcessor.h"
#include "support/SampleFaults.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::PreparedProcessor;
using kelvane::test::setPlainValue;

struct ExtremeSettings
{
    const char* name;
    int saturationType;
    int bandType;
    float frequency;
    float q;
    float dryWet;
};

// Every drive at its maximum, the band at +12 dB, the output at +30 dB and the trim on; the
// cases move the curve, the band's type and the ends of its frequency and Q ranges.
constexpr ExtremeSettings extremes[] = {
    { "Warmth, bell at 20 Hz, Q 18", 1, 1, 20.0f, 18.0f, 1.0f },
    { "Crunch, high shelf at 20 kHz, Q 0.1", 2, 2, 20000.0f, 0.1f, 0.5f },
    { "Grit, low shelf at 20 Hz, Q 0.1", 3, 0, 20.0f, 0.1f, 1.0f },
    { "Grit, bell at 20 kHz, Q 18", 3, 1, 20000.0f, 18.0f, 0.0f },
};

void apply (PreparedProcessor& prepared, const ExtremeSettings& settings)
{
    auto& params = prepared.params();
    auto& band = params.eqParams.eqParams[0];
    setPlainValue (*band.onOffParam, 1.0f);
    setPlainValue (*band.typeParam, (float) settings.bandType);
    setPlainValue (*band.freqParam, settings.frequency);
    setPlainValue (*band.qParam, settings.q);
    setPlainValue (*band.gainParam, 12.0f);
    setPlainValue (*params.harmonicOnOff, 1.0f);
    setPlainValue (*params.saturationType, (float) settings.saturationType);
    setPlainValue (*params.warmthSaturator, 30.0f);
    setPlainValue (*params.crunchSaturator, 30.0f);
    setPlainValue (*params.gritSaturator, 15.0f);
    setPlainValue (*params.autoGainOnOff, 1.0f);
    setPlainValue (*params.dryWet, settings.dryWet);
    setPlainValue (*params.outputGain, 30.0f);
}

/** Loud noise, then silence in which the filters' tails decay towards the subnormal range. */
juce::AudioBuffer<float> makeNoiseThenSilence (int numSamples)
{
    auto signal = kelvane::test::makeNoise (2, numSamples, 1.0f, 31);
    signal.clear (numSamples / 2, numSamples - numSamples / 2);
    return signal;
}

} // namespace

TEST (AudioGrid, ExtremeSettingsGiveNoNaNInfinityOrSubnormalAtAnyRateAndBlockSize)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto blockSize : { 1, 32, 64, 512, 1000, 1024 })
            for (const auto& settings : extremes)
            {
                PreparedProcessor prepared (sampleRate, blockSize);
                apply (prepared, settings);

                // A few blocks, and never less than 4096 samples so the short blocks see the
                // ramps move and the tails decay.
                const auto output = prepared.process (makeNoiseThenSilence (std::max (4096, 4 * blockSize)));
                EXPECT_FALSE (kelvane::test::findSampleFaults (output).any())
                    << settings.name << " at " << sampleRate << " Hz, blocks of " << blockSize;
            }
}
