/*
 * Builds a FloatParameter over 0 to 1 whose text is a whole percentage, and turns typed percent
 * back into the proportion.
 */
#include "kit/state/PercentParameter.h"

namespace kit
{
PercentParameter::PercentParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                    float defaultValue)
    : FloatParameter (parameterID, parameterName, juce::NormalisableRange<float> { 0.0f, 1.0f }, defaultValue,
                      &PercentParameter::toPercentText, &PercentParameter::fromPercentText)
{
}

juce::String PercentParameter::toPercentText (float proportion)
{
    // Rounds to the nearest whole percent, so 0.237 shows as "24%".
    return juce::String (juce::roundToInt (proportion * 100.0f)) + "%";
}

std::optional<float> PercentParameter::fromPercentText (const juce::String& text)
{
    const auto percent = readNumber (text);
    if (percent.has_value())
        return *percent / 100.0f;
    // When no number was read, the empty optional is passed on as it is.
    return percent;
}
} // namespace kit
