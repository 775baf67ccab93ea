#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvane::test
{
/** Sets a parameter to a value in its own units (dB, Hz, index...), as a host would. */
inline void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}
} // namespace kelvane::test
