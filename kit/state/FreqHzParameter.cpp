/*
 * Gives frequencies their text form in both directions: values under 1 kHz show as whole hertz and
 * values from there up show as kilohertz, and typed text is scaled up when it names kilohertz.
 */
#include "kit/state/FreqHzParameter.h"

namespace kit
{
FreqHzParameter::FreqHzParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                  const juce::NormalisableRange<float>& hertzRange, float defaultHertz)
    : FloatParameter (parameterID, parameterName, hertzRange, defaultHertz, &FreqHzParameter::toFrequencyText,
                      &FreqHzParameter::fromFrequencyText)
{
}

juce::String FreqHzParameter::toFrequencyText (float hertz)
{
    // Decided on the rounded value, so 999.7 Hz reads "1.00 kHz" rather than "1000 Hz".
    if (hertz < 999.5f)
        return juce::String (juce::roundToInt (hertz)) + " Hz";

    // For example, 1234 Hz shows as "1.23 kHz".
    return juce::String (hertz / 1000.0f, 2) + " kHz";
}

std::optional<float> FreqHzParameter::fromFrequencyText (const juce::String& text)
{
    const auto number = readNumber (text);
    // A "k" anywhere in the text scales the number: "2.5k" gives 2500, "1.2 kHz" gives 1200, and
    // "250 Hz" stays 250.
    if (number.has_value() && text.containsIgnoreCase ("k"))
        return *number * 1000.0f;
    return number;
}
} // namespace kit
