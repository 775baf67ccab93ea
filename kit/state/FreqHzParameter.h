#pragma once

#include "kit/state/FloatParameter.h"

namespace kit
{
/** A frequency in hertz, shown as whole hertz below 1 kHz ("250 Hz") and as kilohertz with two
    decimals from there on ("1.00 kHz"); typed text with a "k" is read as kilohertz. */
class FreqHzParameter : public FloatParameter
{
public:
    FreqHzParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                     const juce::NormalisableRange<float>& hertzRange, float defaultHertz);

    static juce::String toFrequencyText (float hertz);
    static std::optional<float> fromFrequencyText (const juce::String& text);
};
} // namespace kit
