#pragma once

#include "source/editor/controls/SliderParameterComponent.h"

namespace velmora
{
/**
    The panels' column of a parameter's name above its knob. The knob is added after the label,
    so its top, which overlaps the label, lies in front. Message thread.
*/
struct KnobColumn
{
    /** Gives the label the parameter's name and its look, the knob its look, and adds both. */
    static void addTo (juce::Component& panel, const juce::AudioProcessorParameter& parameter, juce::Label& label,
                       juce::LookAndFeel& labelLook, SliderParameterComponent& knob, juce::LookAndFeel& knobLook);

    /** Places a column whose left edge is x, in the panel's coordinates. */
    static void place (juce::Label& label, SliderParameterComponent& knob, int x);

    /** Left edges of neighbouring columns are this far apart: an 84-pixel knob and a 30-pixel gap. */
    static constexpr int spacing = 114;
};
} // namespace velmora
