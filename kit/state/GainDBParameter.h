#pragma once

#include "kit/state/FloatParameter.h"

namespace kit
{
/** A gain in decibels, shown signed with two decimals ("+6.00 dB", "-3.00 dB", "0.00 dB"); typed
    text is read as decibels. */
class GainDBParameter : public FloatParameter
{
public:
    GainDBParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                     const juce::NormalisableRange<float>& decibelRange, float defaultDecibels);

    static juce::String toDecibelText (float decibels);
};
} // namespace kit
