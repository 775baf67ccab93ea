#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "kit/dsp/Buffer.h"
#include "kit/dsp/SampleTypeHelpers.h"

namespace kit::EQ
{
/**
    An equaliser of NumBands bands of type EQBandType (an EQBand), run in series over a buffer
    of SampleType (float, double or two-double batches carrying channel pairs).

    Bands are addressed by index. Threads: as EQBand's; the setters and processBlock on the audio
    thread, prepare and reset while processing is stopped.
*/
template <typename SampleType, size_t NumBands, typename EQBandType>
class EQProcessor
{
public:
    using NumericType = kit::NumericType<SampleType>;

    /** Sets a band's target frequency in Hz. */
    void setCutoffFrequency (int band, NumericType frequencyHz) noexcept
    {
        getBand (band).setCutoffFrequency (frequencyHz);
    }

    /** Sets a band's target Q. */
    void setQValue (int band, NumericType q) noexcept { getBand (band).setQValue (q); }

    /** Sets a band's target gain as a linear factor. */
    void setGain (int band, NumericType linearGain) noexcept { getBand (band).setGain (linearGain); }

    /** Chooses a band's filter type by index. */
    void setFilterType (int band, int typeIndex) noexcept { getBand (band).setFilterType (typeIndex); }

    /** Switches a band on or off. */
    void setBandOnOff (int band, bool shouldBeOn) noexcept { getBand (band).setOnOff (shouldBeOn); }

    /** Prepares every band: sample rate, largest block, number of channels of SampleType (for
        batches of channel pairs, at least (channels + 1) / 2). */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        for (auto& band : bands)
            band.prepare (spec);
    }

    /** Resets every band (filter states cleared, ramps at their targets, no fade pending). */
    void reset() noexcept
    {
        for (auto& band : bands)
            band.reset();
    }

    /** Runs the bands over the buffer in place. */
    void processBlock (Buffer<SampleType>& buffer) noexcept
    {
        for (auto& band : bands)
            band.processBlock (buffer);
    }

private:
    EQBandType& getBand (int band) noexcept
    {
        jassert (juce::isPositiveAndBelow (band, (int) NumBands));
        return bands[(size_t) band];
    }

    std::array<EQBandType, NumBands> bands;
};
} // namespace kit::EQ
