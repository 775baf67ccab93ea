/*
 * Computes a make-up trim in dB from where the selected curve's drive sits in its range, and
 * applies it as a ramped linear gain to every channel. TrimGain keeps the ramp together with the
 * rate and duration it was last reset with; prepare() sets both. While the ramp is moving,
 * process() steps it once per sample; otherwise it multiplies the whole block by the target at
 * once.
 */
#include "source/engine/dsp/HarmonicTrim.h"

namespace velmora
{
namespace
{
    // Single precision on purpose: the ramp is floor (sampleRate * 0.0500000007) samples long.
    constexpr float trimRampSeconds = 0.05f;

    /** 1 at the bottom of the drive knob's range, 0 at its top. */
    float lackOfDrive (const kit::FloatParameter& drive) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, 1.0f - drive.convertTo0to1 (drive.getCurrentValue()));
    }
} // namespace

HarmonicTrim::HarmonicTrim (PluginState& state)
    : pluginState (state)
{
}

void HarmonicTrim::prepare (const juce::dsp::ProcessSpec& spec)
{
    trimGain.sampleRate = spec.sampleRate;
    trimGain.reset();
    trimGain.setRampDurationSeconds (static_cast<double> (trimRampSeconds));
}

void HarmonicTrim::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& params = pluginState.params;
    if (! params.autoGainOnOff->get() || ! params.harmonicOnOff->get())
        return;

    trimGain.ramp.setTargetValue (juce::Decibels::decibelsToGain (computeTrimDB()));

    auto block = context.getOutputBlock();
    applyTrim (block);
}

void HarmonicTrim::reset()
{
    trimGain.reset();
}

float HarmonicTrim::computeTrimDB() const noexcept
{
    const auto& params = pluginState.params;
    switch (params.saturationType->getIndex())
    {
    case 1:
        // For warmth and crunch, drive at the bottom gives 26 − 20 = +6 dB, mid-range gives 13 −
        // 20 = −7 dB, and the top gives −20 dB.
        return 26.0f * lackOfDrive (*params.warmthSaturator) - 20.0f;
    case 2:
        return 26.0f * lackOfDrive (*params.crunchSaturator) - 20.0f;
    case 3:
        // For grit, the trim is 0 dB at the bottom of the drive range and −17 dB at the top.
        return 17.0f * lackOfDrive (*params.gritSaturator) - 17.0f;
    default:
        return 0.0f;
    }
}

void HarmonicTrim::applyTrim (juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! trimGain.ramp.isSmoothing())
    {
        block.multiplyBy (trimGain.ramp.getTargetValue());
        return;
    }

    // One ramp value per sample index, shared by all channels.
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto gain = trimGain.ramp.getNextValue();
        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            block.getChannelPointer (channel)[i] *= gain;
    }
}

void HarmonicTrim::TrimGain::reset() noexcept
{
    // Before prepare the rate is 0, so the ramp is left as it is rather than reset with a zero
    // rate.
    if (sampleRate > 0.0)
        ramp.reset (sampleRate, rampSeconds);
}

void HarmonicTrim::TrimGain::setRampDurationSeconds (double seconds) noexcept
{
    // A call with the same duration skips the reset, so it does not cut a running ramp short.
    if (kit::approximatelyEqual (rampSeconds, seconds))
        return;

    rampSeconds = seconds;
    reset();
}
} // namespace velmora
