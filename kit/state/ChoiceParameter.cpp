#include "kit/state/ChoiceParameter.h"

namespace kit
{
ChoiceParameter::ChoiceParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                  const juce::StringArray& choiceNames, int defaultIndex)
    : juce::AudioParameterChoice (parameterID, parameterName, choiceNames, defaultIndex)
{
}
} // namespace kit
