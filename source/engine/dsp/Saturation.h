#pragma once

#include "kit/dsp/LinearRamp.h"
#include "source/engine/state/PluginState.h"

#include <juce_dsp/juce_dsp.h>

namespace velmora
{
/**
    Shapes a stereo block with the curve that saturation_type selects (None, Warmth, Crunch, Grit)
    after a drive gain from that curve's knob, while harmonic_onOff is on.

    Each curve keeps its own drive ramp of 0.05 s. Only the selected curve's ramp advances, so a
    knob turned while another curve is selected takes effect, as a full ramp from the held value,
    when its curve is selected.

    prepare() and reset() run while process() does not; process() runs on the audio thread.
*/
class Saturation : public juce::dsp::ProcessorBase
{
public:
    /** Reads its parameters from the plug-in state at every block. */
    explicit Saturation (PluginState& state);

    /** Re-times the drive ramps for the sample rate and jumps them to the knobs' current values. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Shapes channels 0 and 1 of the block in place; a block of fewer channels passes unchanged. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Keeps the ramps as they are. */
    void reset() override;

private:
    template <typename Shaper>
    void shapeStereo (juce::dsp::AudioBlock<float>& block, kit::LinearRamp& drive, Shaper&& shape) noexcept;

    PluginState& pluginState;

    // Audio thread, re-timed by prepare(): the linear drive gains of the three curves.
    kit::LinearRamp warmthDrive;
    kit::LinearRamp crunchDrive;
    kit::LinearRamp gritDrive;
};
} // namespace velmora
