#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit
{
/**
    True when two values are equal within the precision of their type: their difference is at most
    the smallest normal value of the type, or at most the type's epsilon times the larger magnitude.
    Values that are not finite match only when they are exactly equal.
*/
template <typename FloatType>
bool approximatelyEqual (FloatType a, FloatType b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<FloatType>::min() ||
           difference <= std::numeric_limits<FloatType>::epsilon() * std::max (std::abs (a), std::abs (b));
}

/**
    A float that moves from its current value to a new target in equal steps, one step per call of
    getNextValue(), over a fixed number of samples.

    Not thread-safe: one thread sets and reads it (in the effect, the audio thread, apart from the
    re-timing in prepare and reset while processing is stopped).
*/
class LinearRamp
{
public:
    /** Sets the ramp length to floor (sampleRate * rampLengthSeconds) samples and jumps to the target. */
    void reset (double sampleRate, double rampLengthSeconds) noexcept
    {
        rampLengthSamples = static_cast<int> (std::floor (sampleRate * rampLengthSeconds));
        setCurrentAndTargetValue (targetValue);
    }

    /** Jumps to the value at once: both the current value and the target become it. */
    void setCurrentAndTargetValue (float newValue) noexcept
    {
        currentValue = newValue;
        targetValue = newValue;
        remainingSteps = 0;
    }

    /** Starts a ramp from the current value to the new one over the ramp length; a value within
        single-precision tolerance of the target changes nothing, and a ramp length of zero or less
        jumps at once. */
    void setTargetValue (float newValue) noexcept
    {
        if (approximatelyEqual (newValue, targetValue))
            return;

        if (rampLengthSamples <= 0)
        {
            setCurrentAndTargetValue (newValue);
            return;
        }

        targetValue = newValue;
        remainingSteps = rampLengthSamples;
        stepSize = (targetValue - currentValue) / static_cast<float> (remainingSteps);
    }

    /** Advances the ramp by one sample and returns the new value; the last step lands exactly on the target. */
    float getNextValue() noexcept
    {
        if (remainingSteps <= 0)
            return targetValue;

        --remainingSteps;
        currentValue = remainingSteps > 0 ? currentValue + stepSize : targetValue;
        return currentValue;
    }

    /** The value last returned by getNextValue() (or last set). */
    float getCurrentValue() const noexcept { return currentValue; }

    /** The value the ramp is moving to. */
    float getTargetValue() const noexcept { return targetValue; }

    /** True while steps remain before the target is reached. */
    bool isSmoothing() const noexcept { return remainingSteps > 0; }

    /** The number of samples a ramp takes, as set by reset(). */
    int getRampLengthInSamples() const noexcept { return rampLengthSamples; }

private:
    float currentValue = 0.0f;
    float targetValue = 0.0f;
    float stepSize = 0.0f;
    int remainingSteps = 0;
    int rampLengthSamples = 0;
};
} // namespace kit
