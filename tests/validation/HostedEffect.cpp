#include "validation/HostedEffect.h"

#include "support/BuiltPlugin.h"
#include "support/TestEnvironment.h"

#include <cmath>

namespace kelvane::test
{
namespace
{
    constexpr int waitMilliseconds = 5000;

    // Continuous parameters are saved in their own units and read back through their range,
    // which moves a normalised value by a few float steps away from the ends of a skewed range.
    constexpr float normalisedTolerance = 1.0e-5f;
} // namespace

HostedEffect::HostedEffect (double sampleRate, int maximumBlockSizeToUse)
    : plugin (loadBuiltVst3 (sampleRate, maximumBlockSizeToUse))
    , maximumBlockSize (maximumBlockSizeToUse)
{
    if (plugin != nullptr)
        prepare (sampleRate, maximumBlockSize);
}

HostedEffect::~HostedEffect()
{
    if (plugin != nullptr)
        plugin->releaseResources();
}

juce::AudioProcessorParameter& HostedEffect::parameter (int index) const
{
    return *plugin->getParameters().getUnchecked (index);
}

void HostedEffect::prepare (double sampleRate, int maximumBlockSizeToUse)
{
    maximumBlockSize = maximumBlockSizeToUse;
    plugin->prepareToPlay (sampleRate, maximumBlockSize);
}

juce::AudioBuffer<float> HostedEffect::process (const juce::AudioBuffer<float>& input, const BlockSizes& blockSizes)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0, blockIndex = 0; start < output.getNumSamples(); ++blockIndex)
    {
        const auto wanted = blockSizes ? blockSizes (blockIndex) : maximumBlockSize;
        const auto length = std::min (wanted, output.getNumSamples() - start);

        // A block that refers to the output's memory, as a host hands the plug-in its buffers.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        plugin->processBlock (block, midi);
        midi.clear();
        start += length;
    }
    return output;
}

void HostedEffect::processSilence (int numSamples)
{
    juce::AudioBuffer<float> silence (plugin->getTotalNumOutputChannels(), numSamples);
    silence.clear();
    process (silence);
}

void HostedEffect::set (int index, float normalisedValue)
{
    parameter (index).setValueNotifyingHost (normalisedValue);
}

void HostedEffect::randomiseParameters (juce::Random& random)
{
    for (int index = 0; index < HostedParameter::hostBypass; ++index)
        set (index, randomValueFor (parameter (index), random));
}

std::vector<float> HostedEffect::parameterValues() const
{
    std::vector<float> values;
    for (int index = 0; index < HostedParameter::count; ++index)
        values.push_back (parameter (index).getValue());
    return values;
}

juce::MemoryBlock HostedEffect::saveState() const
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

bool HostedEffect::restoreState (const juce::MemoryBlock& state, const std::vector<float>& expectedValues)
{
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    // Inside a Linux VST3 the plug-in runs its own message thread: it loads the state there a
    // timer tick later and then tells the host of every parameter that changed.
    return runMessageLoopUntil ([&] { return parameterValuesMatch (parameterValues(), expectedValues); },
                                waitMilliseconds);
}

bool HostedEffect::waitForReportedLatency (int latencySamples)
{
    // The plug-in reports a new latency from its message thread; JUCE's host takes the report
    // on the host's message thread.
    return runMessageLoopUntil ([&] { return plugin->getLatencySamples() == latencySamples; }, waitMilliseconds);
}

float randomValueFor (const juce::AudioProcessorParameter& parameter, juce::Random& random)
{
    const auto steps = parameter.getNumSteps();
    if (parameter.isDiscrete() && steps > 1 && steps < juce::AudioProcessor::getDefaultNumParameterSteps())
        return (float) random.nextInt (steps) / (float) (steps - 1);
    return random.nextFloat();
}

bool parameterValuesMatch (const std::vector<float>& actual, const std::vector<float>& expected)
{
    if (actual.size() != expected.size())
        return false;

    for (size_t index = 0; index < actual.size(); ++index)
        if (std::abs (actual[index] - expected[index]) > normalisedTolerance)
            return false;
    return true;
}

juce::AudioBuffer<float> makeImpulse (int numChannels, int numSamples, int position)
{
    juce::AudioBuffer<float> impulse (numChannels, numSamples);
    impulse.clear();
    for (int channel = 0; channel < numChannels; ++channel)
        impulse.setSample (channel, position, 1.0f);
    return impulse;
}

int findPeak (const juce::AudioBuffer<float>& buffer)
{
    int peak = 0;
    auto largest = -1.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (std::abs (buffer.getSample (channel, n)) > largest)
            {
                largest = std::abs (buffer.getSample (channel, n));
                peak = n;
            }
    return peak;
}
} // namespace kelvane::test
