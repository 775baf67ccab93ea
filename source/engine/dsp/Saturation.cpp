#include "source/engine/dsp/Saturation.h"

#include <xsimd/xsimd.hpp>

namespace velmora
{
namespace
{
    // Four lanes on any target: the two channels and two silent lanes.
    using Batch = xsimd::make_sized_batch_t<float, 4>;

    constexpr double driveRampSeconds = 0.05;

    // Indices of saturation_type; 0, "None", shapes nothing.
    enum SaturationType
    {
        warmth = 1,
        crunch = 2,
        grit = 3
    };

    float driveGain (const kit::FloatParameter& driveDB) noexcept
    {
        return juce::Decibels::decibelsToGain (driveDB.getCurrentValue());
    }

    Batch shapeWarmth (Batch u) noexcept
    {
        return xsimd::tanh (u);
    }

    Batch shapeCrunch (Batch u) noexcept
    {
        return xsimd::max (xsimd::min (u, Batch (1.0f)), Batch (-1.0f));
    }

    Batch shapeGrit (Batch u) noexcept
    {
        // An exact division: the approximate reciprocal instruction differs between processor
        // makers, which would make renders differ between machines.
        return Batch (1.0f) / (u * u * Batch (0.7f) + Batch (0.4f)) * u;
    }
} // namespace

Saturation::Saturation (PluginState& state)
    : pluginState (state)
{
}

void Saturation::prepare (const juce::dsp::ProcessSpec& spec)
{
    auto& params = pluginState.params;
    const std::pair<kit::LinearRamp*, const kit::FloatParameter*> drives[] = {
        { &warmthDrive, params.warmthSaturator.get() },
        { &crunchDrive, params.crunchSaturator.get() },
        { &gritDrive, params.gritSaturator.get() },
    };

    for (auto [ramp, driveDB] : drives)
    {
        ramp->reset (spec.sampleRate, driveRampSeconds);
        ramp->setCurrentAndTargetValue (driveGain (*driveDB));
    }
}

void Saturation::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& params = pluginState.params;
    if (! params.harmonicOnOff->get())
        return;

    warmthDrive.setTargetValue (driveGain (*params.warmthSaturator));
    crunchDrive.setTargetValue (driveGain (*params.crunchSaturator));
    gritDrive.setTargetValue (driveGain (*params.gritSaturator));

    auto block = context.getOutputBlock();
    if (block.getNumChannels() < 2)
        return;

    switch (params.saturationType->getIndex())
    {
    case warmth:
        shapeStereo (block, warmthDrive, shapeWarmth);
        break;
    case crunch:
        shapeStereo (block, crunchDrive, shapeCrunch);
        break;
    case grit:
        shapeStereo (block, gritDrive, shapeGrit);
        break;
    default:
        break;
    }
}

void Saturation::reset() {}

template <typename Shaper>
void Saturation::shapeStereo (juce::dsp::AudioBlock<float>& block, kit::LinearRamp& drive, Shaper&& shape) noexcept
{
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto numSamples = block.getNumSamples();

    // Four successive samples of a channel share a batch, each with the drive of its own sample
    // index, and one drive value serves both channels. Every lane computes the same as it would
    // with any other neighbours, so this gives the same samples as one batch per sample index
    // holding both channels, in half the batches and without moving samples through memory.
    alignas (16) float drives[Batch::size];
    size_t i = 0;
    for (; i + Batch::size <= numSamples; i += Batch::size)
    {
        for (auto& value : drives)
            value = drive.getNextValue();
        const auto gains = Batch::load_aligned (drives);
        shape (Batch::load_unaligned (left + i) * gains).store_unaligned (left + i);
        shape (Batch::load_unaligned (right + i) * gains).store_unaligned (right + i);
    }

    for (; i < numSamples; ++i)
    {
        const auto gain = drive.getNextValue();
        alignas (16) float lanes[Batch::size] = { left[i] * gain, right[i] * gain };
        shape (Batch::load_aligned (lanes)).store_aligned (lanes);
        left[i] = lanes[0];
        right[i] = lanes[1];
    }
}
} // namespace velmora
