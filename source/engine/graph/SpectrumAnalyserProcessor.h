#pragma once

#include "source/engine/dsp/SpectrumAnalyserBackgroundTask.h"
#include "source/engine/graph/IProcessorBase.h"

namespace velmora
{
/** A graph node that hands every block to its spectrum analysis task and passes the audio on
    unchanged. */
class SpectrumAnalyserProcessor : public IProcessorBase
{
public:
    SpectrumAnalyserProcessor();

    const juce::String getName() const override { return "Spectrum Analyser"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void reset() override;

    /** The analysis of this node's audio; the editor's spectrum view reads it. */
    SpectrumAnalyserTask::SpectrumAnalyserBackgroundTask task;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyserProcessor)
};
} // namespace velmora
