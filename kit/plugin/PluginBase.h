#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kit
{
/**
    The base of an effect's processor: a juce::AudioProcessor that holds the plug-in state, answers
    the processor's housekeeping questions (name, MIDI, tail, one empty program, bus layouts), saves
    and loads the state, and wraps every block in a denormal flush and the audio-thread parameter
    broadcasts before it hands the block to processAudioBlock().

    State must offer serialize (juce::MemoryBlock&), deserialize (const void*, int) and
    callAudioThreadBroadcasters().
*/
template <typename State>
class PluginBase : public juce::AudioProcessor
{
public:
    /** Builds the processor with a stereo input "Input" and a stereo output "Output", both on. */
    PluginBase()
        : juce::AudioProcessor (getDefaultBusLayout())
        , state (*this)
    {
    }

    /** Input "Input" and output "Output", both stereo and on by default. */
    static BusesProperties getDefaultBusLayout()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    const juce::String getName() const override { return JucePlugin_Name; }

    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // The effect has one program, number 0, with an empty name; selecting or renaming does nothing.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    /** Accepted when the main output is mono or stereo and the main input equals it. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto& output = layouts.getMainOutputChannelSet();
        if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
            return false;

        return layouts.getMainInputChannelSet() == output;
    }

    void getStateInformation (juce::MemoryBlock& destData) override { state.serialize (destData); }

    void setStateInformation (const void* data, int sizeInBytes) override { state.deserialize (data, sizeInBytes); }

    /** Flushes denormals for the block, runs the audio-thread parameter listeners, then processes.
        Incoming MIDI is ignored. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        juce::ScopedNoDenormals noDenormals;
        state.callAudioThreadBroadcasters();
        processAudioBlock (buffer);
    }

    using juce::AudioProcessor::processBlock;

    /** The effect's own block processing, on the audio thread. */
    virtual void processAudioBlock (juce::AudioBuffer<float>& buffer) = 0;

    /** The name of the wrapper that created this instance ("VST3", "Standalone", ...). */
    juce::String getWrapperTypeString() const { return getWrapperTypeDescription (wrapperType); }

    State& getState() noexcept { return state; }
    const State& getState() const noexcept { return state; }

protected:
    State state;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginBase)
};
} // namespace kit
