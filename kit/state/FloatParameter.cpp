/*
 * A numeric parameter whose text form comes from two function objects. The defaults show two
 * decimals and read text with readNumber. Reads and writes go through the base class's atomic
 * plain value.
 */
#include "kit/state/FloatParameter.h"

namespace kit
{
// Null functions are replaced by the defaults, so getText and readPlainValue never call an empty
// std::function.
FloatParameter::FloatParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                const juce::NormalisableRange<float>& valueRange, float defaultValue,
                                ValueToText toText, TextToValue fromText)
    : FiniteParameter (parameterID, parameterName, valueRange, defaultValue)
    , valueToText (toText != nullptr ? std::move (toText) : &FloatParameter::toTwoDecimalText)
    , textToValue (fromText != nullptr ? std::move (fromText) : &FloatParameter::readNumber)
{
}

FloatParameter& FloatParameter::operator= (float newPlainValue)
{
    // Exact float comparison: assigning the current value sends nothing to the host.
    if (get() != newPlainValue)
        setValueNotifyingHost (convertTo0to1 (newPlainValue));
    return *this;
}

float FloatParameter::getCurrentValue() const noexcept
{
    return get();
}

juce::String FloatParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto text = valueToText (convertFrom0to1 (normalisedValue));
    // A maximumLength of 0 or less means no limit; for example, "1234.50" with a limit of 4
    // becomes "1234".
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

std::optional<float> FloatParameter::readPlainValue (const juce::String& text) const
{
    return textToValue (text);
}

juce::String FloatParameter::toTwoDecimalText (float value)
{
    return juce::String (value, 2);
}
} // namespace kit
