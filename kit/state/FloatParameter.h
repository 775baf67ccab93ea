#pragma once

#include "kit/state/FiniteParameter.h"

#include <functional>

namespace kit
{
/**
    A numeric parameter with a caller-chosen text form; the base of the percent, decibel and
    frequency parameters.

    Without text functions it shows its value with two decimals and reads typed text as a number
    (readNumber).
    The value is an atomic: any thread may read it without a lock.
*/
class FloatParameter : public FiniteParameter
{
public:
    using ValueToText = std::function<juce::String (float)>;

    /** The plain value a text stands for, or none when it stands for no number. */
    using TextToValue = std::function<std::optional<float> (const juce::String&)>;

    FloatParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                    const juce::NormalisableRange<float>& valueRange, float defaultValue,
                    ValueToText valueToText = nullptr, TextToValue textToValue = nullptr);

    /** The plain value; lock-free. */
    float get() const noexcept { return getPlainValue(); }
    operator float() const noexcept { return get(); }

    /** Sets the plain value and tells the host, when it differs from the current one. */
    FloatParameter& operator= (float newPlainValue);

    /** The plain value plus the modulation amount (always 0 here); lock-free, for the audio thread. */
    float getCurrentValue() const noexcept;

    juce::String getText (float normalisedValue, int maximumLength) const override;

    /** The default text form: the plain value with two decimals. */
    static juce::String toTwoDecimalText (float value);

private:
    std::optional<float> readPlainValue (const juce::String& text) const override;

    const ValueToText valueToText;
    const TextToValue textToValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};
} // namespace kit
