#include "kit/state/BoolParameter.h"

namespace kit
{
BoolParameter::BoolParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                              bool defaultValue)
    : juce::AudioParameterBool (parameterID, parameterName, defaultValue)
{
}
} // namespace kit
