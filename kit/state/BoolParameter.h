#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kit
{
/** An on/off switch, shown as "On"/"Off"; on when its value is at least 0.5 (get()). */
class BoolParameter : public juce::AudioParameterBool
{
public:
    BoolParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolParameter)
};
} // namespace kit
