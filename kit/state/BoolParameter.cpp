#include "kit/state/BoolParameter.h"

namespace kit
{
BoolParameter::BoolParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                              bool defaultValue)
    // Without steps in its range: a host's value between off and on is kept as the host set it,
    // as JUCE's own switches keep it, and read as on from 0.5.
    : FiniteParameter (parameterID, parameterName, juce::NormalisableRange<float> { 0.0f, 1.0f },
                       defaultValue ? 1.0f : 0.0f)
{
}

BoolParameter& BoolParameter::operator= (bool on)
{
    if (get() != on)
        setValueNotifyingHost (on ? 1.0f : 0.0f);
    return *this;
}

juce::String BoolParameter::getText (float normalisedValue, int) const
{
    return normalisedValue >= 0.5f ? TRANS ("On") : TRANS ("Off");
}

std::optional<float> BoolParameter::readPlainValue (const juce::String& text) const
{
    const auto word = text.trim().toLowerCase();
    for (const auto* on : { "on", "yes", "true" })
        if (word == TRANS (on))
            return 1.0f;
    for (const auto* off : { "off", "no", "false" })
        if (word == TRANS (off))
            return 0.0f;

    // As a whole number, the way JUCE's switches read typed digits.
    const auto number = readNumber (text);
    if (number.has_value())
        return (int) *number != 0 ? 1.0f : 0.0f;
    return number;
}
} // namespace kit
