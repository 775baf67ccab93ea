#include "source/engine/PluginProcessor.h"

namespace velmora
{
PluginProcessor::PluginProcessor() = default;

PluginProcessor::~PluginProcessor() = default;

void PluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
}

void PluginProcessor::releaseResources() {}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void PluginProcessor::processAudioBlock (juce::AudioBuffer<float>&) {}
} // namespace velmora

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new velmora::PluginProcessor();
}
