#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace kelvane::test
{
/** The sample rates the validation runs the hosted effect at. */
inline constexpr double hostSampleRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

/** The effect's parameters in the order a host lists them; the VST3 wrapper's bypass follows. */
namespace HostedParameter
{
    enum Index : int
    {
        dryWet,
        stateVersionNumber,
        warmth,
        crunch,
        grit,
        outputGain,
        saturationType,
        autoGainType,
        autoGainSmoothing,
        harmonicsOn,
        autoGainOn,
        bandFrequency,
        bandQ,
        bandGain,
        bandType,
        bandOn,
        hostBypass,
        count
    };
}

/**
    The built Kelvane.vst3, loaded and prepared through JUCE's VST3 hosting and driven the way a
    host drives a plug-in. Parameter changes reach the plug-in's processor with the next block;
    a restored state takes effect once the plug-in's own message thread has loaded it.

    Message thread (the test's main thread), except process(), which runs on whichever thread
    plays the audio thread.
*/
class HostedEffect
{
public:
    /** Loads the built plug-in and prepares it; fails the test when it cannot be loaded. */
    explicit HostedEffect (double sampleRate = 48000.0, int maximumBlockSize = 512);
    ~HostedEffect();

    bool isLoaded() const noexcept { return plugin != nullptr; }
    juce::AudioPluginInstance& instance() const noexcept { return *plugin; }
    juce::AudioProcessorParameter& parameter (int index) const;

    /** Prepares for a new rate and block size without releasing first, as some hosts do. */
    void prepare (double sampleRate, int maximumBlockSize);

    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }

    /** Gives the size of the block with the given index; never more than the prepared maximum. */
    using BlockSizes = std::function<int (int blockIndex)>;

    /** Runs a signal through the plug-in in blocks (of the prepared maximum when no sizes are
        given; the last block is cut to what is left) and returns the output. */
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, const BlockSizes& blockSizes = {});

    /** Runs silence through the plug-in, to apply parameter changes and let ramps settle. */
    void processSilence (int numSamples);

    /** Sets a parameter as a host's automation does (normalised value). */
    void set (int index, float normalisedValue);

    /** Sets each of the effect's sixteen parameters (not the host's bypass) to a random value: one
        of its steps when it has steps. */
    void randomiseParameters (juce::Random& random);

    /** The normalised values of every parameter, the host's bypass included. */
    std::vector<float> parameterValues() const;

    juce::MemoryBlock saveState() const;

    /** Hands a state to the plug-in, then runs the message loop until every parameter shows the
        expected value; returns false when they do not within a few seconds. */
    bool restoreState (const juce::MemoryBlock& state, const std::vector<float>& expectedValues);

    /** Runs the message loop until the host has heard of the given latency; returns whether it
        did within a few seconds. */
    bool waitForReportedLatency (int latencySamples);

private:
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    int maximumBlockSize;
};

/** One of the parameter's steps when it has steps, else any normalised value. A continuous
    parameter keeps its value in its own units as a float, so near the end of a steeply skewed
    range it may report a slightly different normalised value than the one it was given. */
float randomValueFor (const juce::AudioProcessorParameter& parameter, juce::Random& random);

/** Whether two lists of normalised values agree to within what a save and load in plain units
    may round away. */
bool parameterValuesMatch (const std::vector<float>& actual, const std::vector<float>& expected);

/** A unit impulse on every channel at the given sample, silence elsewhere. */
juce::AudioBuffer<float> makeImpulse (int numChannels, int numSamples, int position);

/** The sample at which the largest magnitude over every channel sits. */
int findPeak (const juce::AudioBuffer<float>& buffer);
} // namespace kelvane::test
