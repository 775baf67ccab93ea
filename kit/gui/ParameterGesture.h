#pragma once

#include "kit/state/BoolParameter.h"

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

/**
    Writes a choice index a person chose as one complete gesture, and nothing at all when the
    parameter already holds it, so clicking what is already shown sends the host nothing.
    Message thread.
*/
inline void setDiscreteParameterAsGesture (juce::RangedAudioParameter& parameter, int newPlainValue)
{
    if (juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue())) == newPlainValue)
        return;

    setParameterAsGesture (parameter, parameter.convertTo0to1 ((float) newPlainValue));
}

/**
    Writes an on/off state a person chose as one complete gesture, and nothing when the switch
    already reads so. The switch is read as the processor reads it, on from 0.5 up: its value
    snapped to a whole step reads the largest float below 0.5 as on, so switching on from there
    would write nothing and leave the processor off. Message thread.
*/
inline void setSwitchAsGesture (kit::BoolParameter& parameter, bool on)
{
    if (parameter.get() == on)
        return;

    setParameterAsGesture (parameter, on ? 1.0f : 0.0f);
}
} // namespace kit
