/*
 * Saturates a stereo block with one of three curves chosen by saturation_type, each curve fed by
 * its own drive gain that ramps toward its dB setting. prepare() times each ramp and jumps it to
 * the current drive. process() retargets all three ramps every block, then shapes the left and
 * right channels sample by sample through a four-lane SSE2 batch. Blocks pass unchanged while
 * harmonicOnOff is off, when they have fewer than two channels, or when the type is None.
 */
#include "source/engine/Saturation.h"

#include <xsimd/xsimd.hpp>

namespace velmora
{
namespace
{
    using Batch = xsimd::batch<float, xsimd::sse2>;

    // At 48 kHz this ramp spans about 2400 samples.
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

    // Rises to a peak of about 0.945 at u ≈ 0.756, gives 1 / 1.1 ≈ 0.909 at u = 1, then falls back
    // toward zero as u grows.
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
        // The ramp starts at the current drive, so the first block after prepare is not swept up
        // from another gain.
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
    // Only channels 0 and 1 are shaped, and any further channels pass unchanged; a mono block is
    // left alone entirely.
    if (block.getNumChannels() < 2)
        return;

    switch (params.saturationType->getIndex())
    {
        case warmth: shapeStereo (block, warmthDrive, shapeWarmth); break;
        case crunch: shapeStereo (block, crunchDrive, shapeCrunch); break;
        case grit: shapeStereo (block, gritDrive, shapeGrit); break;
        // Index 0 (None) and any other index leave the block untouched.
        default: break;
    }
}

void Saturation::reset()
{
}

template <typename Shaper>
void Saturation::shapeStereo (juce::dsp::AudioBlock<float>& block, kit::LinearRamp& drive, Shaper&& shape) noexcept
{
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);

    // Lanes 0 and 1 carry the two channels, lanes 2 and 3 stay silent; one drive value per
    // sample index serves both channels.
    alignas (16) float lanes[Batch::size] = {};
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        lanes[0] = left[i];
        lanes[1] = right[i];
        // Lanes 2 and 3 are zero, and each of the three shapers maps 0 to 0, which is why they
        // stay silent.
        const auto driven = Batch::load_aligned (lanes) * Batch (drive.getNextValue());
        shape (driven).store_aligned (lanes);
        left[i] = lanes[0];
        right[i] = lanes[1];
    }
}
} // namespace velmora
