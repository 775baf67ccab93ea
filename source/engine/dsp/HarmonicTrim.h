#pragma once

#include "kit/dsp/LinearRamp.h"
#include "source/engine/state/PluginState.h"

#include <juce_dsp/juce_dsp.h>

namespace velmora
{
/**
    Trims the saturated signal by a level that follows from the selected curve's drive setting
    (more drive, less level), while harmonic_onOff and auto_gain_onOff are both on.

    The trim gain moves by 0.05 s ramps. It starts at silence, so the first block in which the trim
    is active fades in to the trim level; switching the trim off and on resumes from the last gain.
    auto_gain_type and auto_gain_smoothing are not read.

    prepare() and reset() run while process() does not; process() runs on the audio thread.
*/
class HarmonicTrim : public juce::dsp::ProcessorBase
{
public:
    /** Reads its parameters from the plug-in state at every block. */
    explicit HarmonicTrim (PluginState& state);

    /** Re-times the trim ramp for the sample rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Multiplies every channel of the block by the trim gain, in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Brings the trim gain to its target at once. */
    void reset() override;

private:
    /** A gain that ramps linearly over a duration set in seconds. */
    struct TrimGain
    {
        kit::LinearRamp ramp;
        double sampleRate = 0.0;
        double rampSeconds = 0.0;

        void reset() noexcept;
        void setRampDurationSeconds (double seconds) noexcept;
    };

    /** The trim level in dB from the selected curve's drive; 0 dB for None. */
    float computeTrimDB() const noexcept;
    void applyTrim (juce::dsp::AudioBlock<float>& block) noexcept;

    PluginState& pluginState;

    // Audio thread, re-timed by prepare() and reset().
    TrimGain trimGain;
};
} // namespace velmora
