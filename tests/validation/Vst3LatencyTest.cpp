/*
 * Checks, for each host sample rate and each of three signal paths, that an impulse through the
 * hosted effect comes out delayed by exactly the latency the effect reports. Each case sets a
 * linear unity-gain chain, lets settings settle on a quarter second of silence, then processes a
 * 4096-sample stereo impulse at sample 0 and takes the peak's position as the measured delay. The
 * pass-through paths must return the impulse unchanged, only shifted; the processing path needs
 * just a clear peak.
 */
#include "validation/HostedEffect.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::HostedEffect;
namespace HostedParameter = kelvane::test::HostedParameter;

using kelvane::test::hostSampleRates;

enum class Path
{
    hostBypass, // the wrapper's bypass engaged: the plug-in's bypassed processing
    bandOff,    // the band's on/off switch off: the effect's own pass-through
    processing  // fully wet through the oversampled chain
};

std::string describe (Path path)
{
    switch (path)
    {
    case Path::hostBypass:
        return "HostBypass";
    case Path::bandOff:
        return "BandOff";
    case Path::processing:
        return "Processing";
    }
    // Reached only for a value outside the three enumerators, which gets an empty name.
    return {};
}

void choose (HostedEffect& effect, Path path)
{
    // A chain that is linear at unity gain, so an impulse comes out as one clear peak.
    effect.set (HostedParameter::saturationType, 0.0f);
    effect.set (HostedParameter::harmonicsOn, 0.0f);
    effect.set (HostedParameter::bandGain, 0.0f);
    effect.set (HostedParameter::outputGain, 0.5f);
    effect.set (HostedParameter::dryWet, 1.0f);
    // Only the two switches differ per path: bandOff turns the band off, hostBypass engages the
    // wrapper's bypass, and processing leaves both processing.
    effect.set (HostedParameter::bandOn, path == Path::bandOff ? 0.0f : 1.0f);
    effect.set (HostedParameter::hostBypass, path == Path::hostBypass ? 1.0f : 0.0f);
}

float energyOutside (const juce::AudioBuffer<float>& buffer, int sample)
{
    // Sums squared samples over every channel, skipping index sample; an exact impulse of 1.0 at
    // sample with zeros elsewhere gives 0.
    auto energy = 0.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (n != sample)
                energy += buffer.getSample (channel, n) * buffer.getSample (channel, n);
    return energy;
}

class Vst3Latency : public ::testing::TestWithParam<std::tuple<double, Path>>
{
};

TEST_P (Vst3Latency, ImpulseComesOutDelayedByTheReportedLatency)
{
    const auto [sampleRate, path] = GetParam();
    HostedEffect effect (sampleRate, 512);
    ASSERT_TRUE (effect.isLoaded());

    choose (effect, path);
    // At 48000 Hz this is 12000 samples of silence.
    effect.processSilence ((int) sampleRate / 4); // settings applied, ramps settled

    const auto output = effect.process (kelvane::test::makeImpulse (2, 4096, 0));
    const auto measured = kelvane::test::findPeak (output);

    EXPECT_GT (measured, 0) << "the oversampling filters delay the signal";
    EXPECT_TRUE (effect.waitForReportedLatency (measured))
        << "reported " << effect.instance().getLatencySamples() << ", measured " << measured;

    if (path == Path::processing)
    {
        // Only a clear peak is required here, not an exact copy of the input.
        EXPECT_GT (std::abs (output.getSample (0, measured)), 0.5f);
    }
    else
    {
        // A pass-through is the input itself, only delayed.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (output.getSample (channel, measured), 1.0f);
        // Exact zero elsewhere shows the output is nothing but the delayed impulse.
        EXPECT_EQ (energyOutside (output, measured), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndPaths, Vst3Latency,
                          ::testing::Combine (::testing::ValuesIn (hostSampleRates),
                                              ::testing::Values (Path::hostBypass, Path::bandOff, Path::processing)),
                          [] (const auto& instantiation)
                          {
                              // For 44100 Hz and bandOff this gives "44100Hz_BandOff"; the int
                              // cast drops any fraction of the rate.
                              return std::to_string ((int) std::get<0> (instantiation.param)) + "Hz_" +
                                     describe (std::get<1> (instantiation.param));
                          });
} // namespace
