#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

namespace kit
{
/**
    A parameter value ramped towards its target, one value per sample, written into a buffer for
    each block.

    A new target starts a ramp from the current value that reaches the target after the ramp
    length (0.05 s) worth of samples; a target changed during a ramp starts a new full-length ramp
    from where the value is. Linear ramps interpolate the value itself. Multiplicative ramps
    interpolate its logarithm and take the exponential, so they are straight lines in dB, and ramps
    of g and of 1 / g, driven with the same timing, stay reciprocals at every sample (to rounding):
    their logarithms are each other's negatives all along. Multiplicative values must be positive.

    Threads: prepare allocates and runs before processing; process, reset and the getters run on
    the audio thread (or while it is stopped) and allocate nothing.
*/
template <typename FloatType, typename SmoothingType = juce::ValueSmoothingTypes::Linear>
class SmoothedBufferValue
{
    static constexpr bool isMultiplicative = std::is_same_v<SmoothingType, juce::ValueSmoothingTypes::Multiplicative>;

public:
    static constexpr double defaultRampLengthSeconds = 0.05;

    /** Sizes the buffer for the largest block and sets the ramp length in samples for the sample
        rate; the value jumps to the target. */
    void prepare (double sampleRate, int maximumBlockSize)
    {
        rampLengthInSamples = juce::jmax (1, (int) std::lround (defaultRampLengthSeconds * sampleRate));
        buffer.assign ((size_t) juce::jmax (0, maximumBlockSize), targetValue);
        reset();
    }

    /** Jumps to the given value, which also becomes the target. */
    void reset (FloatType newValue) noexcept
    {
        targetValue = newValue;
        currentValue = newValue;
        stepsTaken = rampLengthInSamples;
        smoothingInLastBlock = false;
        steadySamplesInBuffer = 0;
    }

    /** Jumps to the target. */
    void reset() noexcept { reset (targetValue); }

    /** Moves towards the target (starting a ramp when it differs from the previous target) and
        writes the next numSamples values into the buffer. */
    void process (FloatType newTarget, int numSamples) noexcept
    {
        jassert (numSamples <= (int) buffer.size());

        if (newTarget != targetValue)
            startRamp (newTarget);

        smoothingInLastBlock = stepsTaken < rampLengthInSamples;
        if (! smoothingInLastBlock)
        {
            // Steady: the buffer holds the value already, unless a ramp or a shorter block was last.
            if (steadySamplesInBuffer < numSamples)
                std::fill_n (buffer.begin(), numSamples, currentValue);
            steadySamplesInBuffer = juce::jmax (steadySamplesInBuffer, numSamples);
            return;
        }

        steadySamplesInBuffer = 0;
        for (int n = 0; n < numSamples; ++n)
            buffer[(size_t) n] = nextValue();
    }

    /** The values written by the last process call, one per sample. */
    const FloatType* getSmoothedBuffer() const noexcept { return buffer.data(); }

    /** The value of the last sample processed (or the value set by reset). */
    FloatType getCurrentValue() const noexcept { return currentValue; }

    /** The value the ramp goes to. */
    FloatType getTargetValue() const noexcept { return targetValue; }

    /** True when the values of the last processed block were ramping (changed along it). */
    bool isSmoothing() const noexcept { return smoothingInLastBlock; }

    /** The ramp length in samples at the prepared sample rate. */
    int getRampLengthInSamples() const noexcept { return rampLengthInSamples; }

private:
    static FloatType toRampDomain (FloatType value) noexcept
    {
        if constexpr (isMultiplicative)
        {
            jassert (value > FloatType (0));
            return std::log (value);
        }
        else
        {
            return value;
        }
    }

    static FloatType fromRampDomain (FloatType value) noexcept
    {
        if constexpr (isMultiplicative)
            return std::exp (value);
        else
            return value;
    }

    void startRamp (FloatType newTarget) noexcept
    {
        targetValue = newTarget;
        rampStart = toRampDomain (currentValue);
        rampEnd = toRampDomain (newTarget);
        stepsTaken = 0;
    }

    FloatType nextValue() noexcept
    {
        if (stepsTaken >= rampLengthInSamples)
            return currentValue;

        // The last step lands on the target itself, not on exp (log (target)).
        if (++stepsTaken == rampLengthInSamples)
            currentValue = targetValue;
        else
            currentValue = fromRampDomain (rampStart + (rampEnd - rampStart) * FloatType (stepsTaken) /
                                                           FloatType (rampLengthInSamples));
        return currentValue;
    }

    // All members: written by prepare (before processing) and by the audio thread.
    std::vector<FloatType> buffer;
    FloatType targetValue = FloatType (isMultiplicative ? 1 : 0);
    FloatType currentValue = targetValue;
    FloatType rampStart = 0;
    FloatType rampEnd = 0;
    int rampLengthInSamples = 1;
    int stepsTaken = 1;
    int steadySamplesInBuffer = 0; // leading samples of the buffer known to hold currentValue
    bool smoothingInLastBlock = false;
};
} // namespace kit
