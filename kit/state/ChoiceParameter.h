#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kit
{
/** A choice among named entries; shown and typed as the entry's name, read by index (getIndex). */
class ChoiceParameter : public juce::AudioParameterChoice
{
public:
    ChoiceParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                     const juce::StringArray& choiceNames, int defaultIndex);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceParameter)
};
} // namespace kit
