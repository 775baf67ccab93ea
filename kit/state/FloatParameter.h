#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace kit
{
/**
    A numeric parameter with a caller-chosen text form; the base of the percent, decibel and
    frequency parameters.

    Without text functions it shows its value with two decimals and reads typed text as a number.
    The value is an atomic: any thread may read it without a lock.
*/
class FloatParameter : public juce::AudioParameterFloat
{
public:
    using ValueToText = std::function<juce::String (float)>;
    using TextToValue = std::function<float (const juce::String&)>;

    FloatParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                    const juce::NormalisableRange<float>& valueRange, float defaultValue,
                    ValueToText valueToText = nullptr, TextToValue textToValue = nullptr);

    /** The plain value plus the modulation amount (always 0 here); lock-free, for the audio thread. */
    float getCurrentValue() const noexcept;

    /** The plain (not normalised) default. JUCE's getDefaultValue() stays the normalised one that
        hosts expect. */
    float getDefaultPlainValue() const noexcept;

    /** The default text form: the plain value with two decimals. */
    static juce::String toTwoDecimalText (float value);

    /** The default reading of typed text: its leading number. */
    static float fromNumberText (const juce::String& text);

private:
    const float defaultPlainValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};
} // namespace kit
