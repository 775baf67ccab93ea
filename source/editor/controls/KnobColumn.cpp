/*
 * Adds a parameter's name label and its knob to a panel, and lays both out as one column at fixed
 * panel coordinates.
 */
#include "source/editor/controls/KnobColumn.h"

namespace velmora
{
void KnobColumn::addTo (juce::Component& panel, const juce::AudioProcessorParameter& parameter, juce::Label& label,
                        juce::LookAndFeel& labelLook, SliderParameterComponent& knob, juce::LookAndFeel& knobLook)
{
    // The name is cut to at most this many characters.
    constexpr int longestName = 100;
    label.setJustificationType (juce::Justification::centredBottom);
    label.setText (parameter.getName (longestName), juce::dontSendNotification);
    label.setLookAndFeel (&labelLook);
    panel.addAndMakeVisible (label);

    knob.setLookAndFeel (&knobLook);
    panel.addAndMakeVisible (knob);
}

void KnobColumn::place (juce::Label& label, SliderParameterComponent& knob, int x)
{
    // The label spans y 61 to 74 and the knob starts at 68, so the two share 6 rows.
    label.setBounds (x, 61, 84, 13);
    knob.setBounds (x, 68, 84, 100);
}
} // namespace velmora
