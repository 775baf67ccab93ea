#include "kit/state/GainDBParameter.h"

namespace kit
{
GainDBParameter::GainDBParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                  const juce::NormalisableRange<float>& decibelRange, float defaultDecibels)
    : FloatParameter (parameterID, parameterName, decibelRange, defaultDecibels, &GainDBParameter::toDecibelText)
{
}

juce::String GainDBParameter::toDecibelText (float decibels)
{
    // Values that round to zero would otherwise show as "-0.00 dB" or "+0.00 dB".
    if (std::abs (decibels) < 0.005f)
        return "0.00 dB";

    return (decibels > 0.0f ? "+" : "") + juce::String (decibels, 2) + " dB";
}
} // namespace kit
