/*
 * Runs one equaliser band over a block. The channels are packed into pairs of double-precision
 * lanes, filtered by the library's processor, and unpacked back. The band's five settings are
 * reread from the state every block, and in inverse mode the gain's sign is flipped before it is
 * converted to a linear gain.
 */
#include "source/engine/dsp/Eq.h"

#include "kit/dsp/BufferConversion.h"

namespace velmora
{
Eq::Eq (PluginState& state, std::uint8_t eqMode)
    : pluginState (state)
    , mode (eqMode)
{
}

void Eq::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto numChannels = (int) spec.numChannels;
    const auto maxBlockSize = (int) spec.maximumBlockSize;
    simdBuffer.setMaxSize (kit::BufferConversion::getNumPackedChannels (numChannels), maxBlockSize);

    // The band starts at the current settings rather than at the library's defaults.
    updateBandValues();
    eqProcessor.prepare ({ spec.sampleRate, spec.maximumBlockSize,
                           (juce::uint32) kit::BufferConversion::getNumPackedChannels (numChannels) });
}

void Eq::updateBandValues() noexcept
{
    const auto band = pluginState.params.eqParams.getEQParameters()[0];
    // Negating in dB inverts the linear gain: +6 dB gives about 1.995 in mode 0 and about 0.501 in
    // mode 1, and their product is 1.
    const auto gainDB = mode == inverseMode ? -band.bandGainDB : band.bandGainDB;

    eqProcessor.setCutoffFrequency (0, band.bandFreqHz);
    eqProcessor.setQValue (0, band.bandQ);
    eqProcessor.setGain (0, juce::Decibels::decibelsToGain ((double) gainDB));
    eqProcessor.setFilterType (0, band.bandType);
    eqProcessor.setBandOnOff (0, band.bandOnOff);
}

void Eq::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    updateBandValues();

    kit::BufferConversion::packChannelPairs (context.getInputBlock(), simdBuffer);
    eqProcessor.processBlock (simdBuffer);
    kit::BufferConversion::unpackChannelPairs (simdBuffer, context.getOutputBlock());
}

void Eq::reset()
{
    eqProcessor.reset();
}
} // namespace velmora
