#include "kit/state/FloatParameter.h"

namespace kit
{
namespace
{
    juce::AudioParameterFloatAttributes makeTextAttributes (FloatParameter::ValueToText valueToText,
                                                            FloatParameter::TextToValue textToValue)
    {
        if (valueToText == nullptr)
            valueToText = &FloatParameter::toTwoDecimalText;
        if (textToValue == nullptr)
            textToValue = &FloatParameter::fromNumberText;

        return juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction (
                [toText = std::move (valueToText)] (float value, int maximumLength)
                {
                    const auto text = toText (value);
                    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
                })
            .withValueFromStringFunction (std::move (textToValue));
    }
} // namespace

FloatParameter::FloatParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                const juce::NormalisableRange<float>& valueRange, float defaultValue,
                                ValueToText valueToText, TextToValue textToValue)
    : juce::AudioParameterFloat (parameterID, parameterName, valueRange, defaultValue,
                                 makeTextAttributes (std::move (valueToText), std::move (textToValue)))
    , defaultPlainValue (defaultValue)
{
}

float FloatParameter::getCurrentValue() const noexcept
{
    return get();
}

float FloatParameter::getDefaultPlainValue() const noexcept
{
    return defaultPlainValue;
}

juce::String FloatParameter::toTwoDecimalText (float value)
{
    return juce::String (value, 2);
}

float FloatParameter::fromNumberText (const juce::String& text)
{
    return text.trim().getFloatValue();
}
} // namespace kit
