#pragma once

#include "kit/dsp/Buffer.h"
#include "kit/dsp/EQBand.h"
#include "kit/dsp/EQProcessor.h"
#include "kit/dsp/HighShelfFilter.h"
#include "kit/dsp/LowShelfFilter.h"
#include "kit/dsp/PeakingFilter.h"
#include "kit/dsp/SampleTypeHelpers.h"
#include "source/engine/state/PluginState.h"

namespace velmora
{
/**
    The effect's one equaliser band, run in double precision on pairs of channels.

    Mode 0 is the pre-emphasis band, with the band's gain as set; mode 1 is the inverse band,
    with the gain negated, so that it undoes the pre-emphasis once ramps and fades have settled.
    Both read the same five band parameters at every block.
*/
class Eq : public juce::dsp::ProcessorBase
{
public:
    static constexpr std::uint8_t preEmphasisMode = 0;
    static constexpr std::uint8_t inverseMode = 1;

    Eq (PluginState& pluginState, std::uint8_t mode);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

private:
    using Batch = kit::DoublePairBatch;
    using Band =
        kit::EQ::EQBand<Batch, kit::LowShelfFilter<Batch>, kit::PeakingFilter<Batch>, kit::HighShelfFilter<Batch>>;

    void updateBandValues() noexcept;

    PluginState& pluginState;
    const std::uint8_t mode;
    kit::EQ::EQProcessor<Batch, 1, Band> eqProcessor; // audio thread after preparation
    kit::Buffer<Batch> simdBuffer;                    // sized in prepare

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Eq)
};
} // namespace velmora
