#pragma once

#include <algorithm>
#include <tuple>
#include <utility>

#include <juce_dsp/juce_dsp.h>

#include "kit/dsp/Buffer.h"
#include "kit/dsp/SampleTypeHelpers.h"
#include "kit/dsp/SmoothedBufferValue.h"

namespace kit::EQ
{
/**
    One equaliser band: a filter chosen by type index among FilterChoices (each with
    calcCoefs (frequency, q, gain, sampleRate) and SecondOrderFilter's processing), with smoothed
    values and click-free switching.

    - Frequency, Q and gain each ramp multiplicatively over 0.05 s. While any of them ramps, the
      coefficients follow the ramps sample by sample; otherwise they are computed once per block.
    - A change of type is cross-faded over one block from the old filter's output to the new
      filter's; the old filter's state is then cleared, so it starts afresh if chosen again.
    - A change of on/off is cross-faded over one block between the unfiltered and the filtered
      signal. While the band is off and was off for the previous block, it is reset and the block
      passes unchanged.
    A cross-fade over a block of n samples weighs sample k with t = (k + 1) / n: the block ends on
    the new signal alone.

    Threads: one at a time. The setters and processBlock run on the audio thread; prepare
    (which allocates) and reset run while processing is stopped.
*/
template <typename SampleType, typename... FilterChoices>
class EQBand
{
public:
    using NumericType = kit::NumericType<SampleType>;
    static constexpr int numFilterTypes = (int) sizeof...(FilterChoices);

    /** Sets the target frequency in Hz. */
    void setCutoffFrequency (NumericType frequencyHz) noexcept { frequencyTarget = frequencyHz; }

    /** Sets the target Q. */
    void setQValue (NumericType q) noexcept { qTarget = q; }

    /** Sets the target gain as a linear factor (greater than 0). */
    void setGain (NumericType linearGain) noexcept { gainTarget = linearGain; }

    /** Chooses the filter by its index in FilterChoices. */
    void setFilterType (int typeIndex) noexcept
    {
        jassert (juce::isPositiveAndBelow (typeIndex, numFilterTypes));
        filterType = juce::jlimit (0, numFilterTypes - 1, typeIndex);
    }

    /** Switches the band on or off. */
    void setOnOff (bool shouldBeOn) noexcept { isOn = shouldBeOn; }

    /** Sizes the filters and scratch buffers for the sample rate, the largest block and the number
        of channels (of the sample type) to be processed; then resets. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        const auto numChannels = (int) spec.numChannels;
        const auto maxBlockSize = (int) spec.maximumBlockSize;

        std::apply ([numChannels] (auto&... filter) { (filter.prepare (numChannels), ...); }, filters);
        for (auto* value : { &frequencyValue, &qValue, &gainValue })
            value->prepare (sampleRate, maxBlockSize);
        previousTypeOutput.setMaxSize (numChannels, maxBlockSize);
        unfiltered.setMaxSize (numChannels, maxBlockSize);
        reset();
    }

    /** Clears every filter's state, jumps the ramps to their targets and ends any cross-fade, so
        the next block starts on the current settings without a fade. */
    void reset() noexcept
    {
        std::apply ([] (auto&... filter) { (filter.reset(), ...); }, filters);
        frequencyValue.reset (frequencyTarget);
        qValue.reset (qTarget);
        gainValue.reset (gainTarget);
        previousFilterType = filterType;
        wasOn = isOn;
    }

    /** Filters the buffer in place. */
    void processBlock (Buffer<SampleType>& buffer) noexcept
    {
        if (! isOn && ! wasOn)
        {
            reset();
            return;
        }

        const auto numSamples = buffer.getNumSamples();
        frequencyValue.process (frequencyTarget, numSamples);
        qValue.process (qTarget, numSamples);
        gainValue.process (gainTarget, numSamples);

        const auto onOffChanges = isOn != wasOn;
        if (onOffChanges)
            copy (buffer, unfiltered);

        if (filterType != previousFilterType)
            processTypeChange (buffer);
        else
            processFilter (filterType, buffer);

        if (onOffChanges)
        {
            if (isOn)
                crossFade (unfiltered, buffer, buffer);
            else
                crossFade (buffer, unfiltered, buffer);
            wasOn = isOn;
        }
    }

private:
    void processTypeChange (Buffer<SampleType>& buffer) noexcept
    {
        copy (buffer, previousTypeOutput);
        processFilter (previousFilterType, previousTypeOutput);
        processFilter (filterType, buffer);
        crossFade (previousTypeOutput, buffer, buffer);
        visitFilter (previousFilterType, [] (auto& filter) { filter.reset(); });
        previousFilterType = filterType;
    }

    void processFilter (int typeIndex, Buffer<SampleType>& buffer) noexcept
    {
        visitFilter (typeIndex,
                     [this, &buffer] (auto& filter)
                     {
                         if (frequencyValue.isSmoothing() || qValue.isSmoothing() || gainValue.isSmoothing())
                             processWithRampingCoefficients (filter, buffer);
                         else
                             processWithFixedCoefficients (filter, buffer);
                     });
    }

    template <typename Filter>
    void processWithRampingCoefficients (Filter& filter, Buffer<SampleType>& buffer) noexcept
    {
        const auto* frequencies = frequencyValue.getSmoothedBuffer();
        const auto* qs = qValue.getSmoothedBuffer();
        const auto* gains = gainValue.getSmoothedBuffer();

        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            filter.calcCoefs (frequencies[n], qs[n], gains[n], (NumericType) sampleRate);
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            {
                auto* samples = buffer.getWritePointer (channel);
                samples[n] = filter.processSample (samples[n], channel);
            }
        }
    }

    template <typename Filter>
    void processWithFixedCoefficients (Filter& filter, Buffer<SampleType>& buffer) noexcept
    {
        filter.calcCoefs (frequencyValue.getCurrentValue(), qValue.getCurrentValue(), gainValue.getCurrentValue(),
                          (NumericType) sampleRate);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            filter.processBlock (buffer.getWritePointer (channel), buffer.getNumSamples(), channel);
    }

    template <typename Visitor>
    void visitFilter (int typeIndex, Visitor&& visitor) noexcept
    {
        visitFilter (typeIndex, visitor, std::index_sequence_for<FilterChoices...> {});
    }

    template <typename Visitor, size_t... Indices>
    void visitFilter (int typeIndex, Visitor& visitor, std::index_sequence<Indices...>) noexcept
    {
        ((typeIndex == (int) Indices ? visitor (std::get<Indices> (filters)) : void()), ...);
    }

    static void copy (const Buffer<SampleType>& source, Buffer<SampleType>& destination) noexcept
    {
        destination.setCurrentSize (source.getNumChannels(), source.getNumSamples());
        for (int channel = 0; channel < destination.getNumChannels(); ++channel)
            std::copy_n (source.getReadPointer (channel), destination.getNumSamples(),
                         destination.getWritePointer (channel));
    }

    /** destination = (1 - t) from + t to, t rising linearly to 1 at the block's last sample. The
        destination may be either source. */
    static void crossFade (const Buffer<SampleType>& from, const Buffer<SampleType>& to,
                           Buffer<SampleType>& destination) noexcept
    {
        const auto numSamples = destination.getNumSamples();
        for (int channel = 0; channel < destination.getNumChannels(); ++channel)
        {
            const auto* fromSamples = from.getReadPointer (channel);
            const auto* toSamples = to.getReadPointer (channel);
            auto* out = destination.getWritePointer (channel);
            for (int n = 0; n < numSamples; ++n)
            {
                const auto t = NumericType (n + 1) / NumericType (numSamples);
                out[n] = (NumericType (1) - t) * fromSamples[n] + t * toSamples[n];
            }
        }
    }

    std::tuple<FilterChoices...> filters;
    SmoothedBufferValue<NumericType, juce::ValueSmoothingTypes::Multiplicative> frequencyValue, qValue, gainValue;
    Buffer<SampleType> previousTypeOutput; // scratch: the old filter's output during a type change
    Buffer<SampleType> unfiltered;         // scratch: the input during an on/off change

    double sampleRate = 48000.0;
    NumericType frequencyTarget = NumericType (1000);
    NumericType qTarget = NumericType (0.7071067811865476);
    NumericType gainTarget = NumericType (1);
    int filterType = 0;
    int previousFilterType = 0;
    bool isOn = true;
    bool wasOn = true;
};
} // namespace kit::EQ
