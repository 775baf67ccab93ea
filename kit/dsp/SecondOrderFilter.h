#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "kit/dsp/SampleTypeHelpers.h"
#include "kit/dsp/SecondOrderCoefficients.h"

namespace kit
{
/**
    A second-order IIR section in transposed direct form II (after an input gain), with one state
    per channel.

    The sample type may be float, double or an xsimd batch; the coefficients are scalars shared by
    every lane. Coefficients may change between any two samples, which is how a band follows its
    parameter ramps; the states carry over unchanged.

    Threads: prepare allocates and runs before processing; everything else runs on the audio
    thread (or while it is stopped) and allocates nothing.
*/
template <typename SampleType>
class SecondOrderFilter
{
public:
    using NumericType = kit::NumericType<SampleType>;

    /** Sizes the states for the number of channels and clears them. */
    void prepare (int numChannels) { states.assign ((size_t) juce::jmax (0, numChannels), ChannelState {}); }

    /** Clears every channel's state. */
    void reset() noexcept { std::fill (states.begin(), states.end(), ChannelState {}); }

    /** Takes a design's coefficients. They are held as an input gain and two monic polynomials,
        so that the inverse of a design (its polynomials swapped) runs on exactly the same
        polynomial coefficients and differs only in the rounding of its gain. */
    void setCoefficients (const SecondOrderCoefficients& coefficients) noexcept
    {
        const auto& b = coefficients.b;
        const auto& a = coefficients.a;
        inputGain = static_cast<NumericType> (coefficients.gain * b[0] / a[0]);
        numerator = { static_cast<NumericType> (b[1] / b[0]), static_cast<NumericType> (b[2] / b[0]) };
        denominator = { static_cast<NumericType> (a[1] / a[0]), static_cast<NumericType> (a[2] / a[0]) };
    }

    /** Filters one sample of a channel. */
    SampleType processSample (const SampleType& x, int channel) noexcept
    {
        return filterSample (x, states[(size_t) channel]);
    }

    /** Filters a block of one channel in place with the current coefficients. */
    void processBlock (SampleType* samples, int numSamples, int channel) noexcept
    {
        // The state in a local for the block: the compiler keeps it in registers, where through
        // the vector it would be stored and loaded again at every sample, on the recursion's path.
        auto state = states[(size_t) channel];
        for (int n = 0; n < numSamples; ++n)
            samples[n] = filterSample (samples[n], state);
        states[(size_t) channel] = state;
    }

private:
    using ChannelState = std::array<SampleType, 2>;

    SampleType filterSample (const SampleType& x, ChannelState& state) const noexcept
    {
        const SampleType u = inputGain * x;
        const SampleType y = u + state[0];
        state[0] = numerator[0] * u - denominator[0] * y + state[1];
        state[1] = numerator[1] * u - denominator[1] * y;
        return y;
    }

    // H(z) = inputGain * (1 + n1 z^-1 + n2 z^-2) / (1 + d1 z^-1 + d2 z^-2)
    NumericType inputGain = 1;
    std::array<NumericType, 2> numerator { 0, 0 };
    std::array<NumericType, 2> denominator { 0, 0 };
    std::vector<ChannelState> states;
};
} // namespace kit
