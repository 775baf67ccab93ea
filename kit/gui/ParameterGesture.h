#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kit
{
/**
    Writes a value a person chose to a parameter as one complete gesture for the host: begin,
    the value, end. Used for single actions (a click, a typed value, a key press); a drag opens
    its own gesture and writes inside it. Message thread.
*/
inline void setParameterAsGesture (juce::RangedAudioParameter& parameter, float newNormalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (newNormalisedValue);
    parameter.endChangeGesture();
}
} // namespace kit
