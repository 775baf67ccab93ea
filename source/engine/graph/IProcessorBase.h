#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora
{
/**
    The common base of the processing graph's own nodes: a processor with a stereo main input
    "Input" and a stereo main output "Output", no MIDI, no editor, no programs and no state.
    Derived nodes define preparation and block processing.
*/
class IProcessorBase : public juce::AudioProcessor
{
public:
    IProcessorBase();

    const juce::String getName() const override { return {}; }
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }

    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    using juce::AudioProcessor::processBlock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IProcessorBase)
};
} // namespace velmora
