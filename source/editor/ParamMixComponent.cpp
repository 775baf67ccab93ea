/*
 * Lays out the mix panel: dry/wet and output gain knobs, each in a column with its label, under a
 * heading drawn once and shared by every instance.
 */
#include "source/editor/ParamMixComponent.h"

#include "EditorResources.h"
#include "source/editor/controls/KnobColumn.h"
#include "source/editor/controls/PanelHeading.h"

namespace velmora
{
ParamMixComponent::ParamMixComponent (PluginState& pluginState)
    : dryWetKnob (*pluginState.params.dryWet, pluginState.getParameterListeners())
    , outputGainKnob (*pluginState.params.outputGain, pluginState.getParameterListeners())
{
    KnobColumn::addTo (*this, *pluginState.params.dryWet, dryWetLabel, knobLabelLNF, dryWetKnob, knobLNF);
    KnobColumn::addTo (*this, *pluginState.params.outputGain, outputGainLabel, knobLabelLNF, outputGainKnob, knobLNF);
}

ParamMixComponent::~ParamMixComponent()
{
    // Resets the look of every direct child, labels and knobs alike, before the look members are
    // destroyed.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

void ParamMixComponent::paint (juce::Graphics& g)
{
    // Two 70-pixel rules at x 0 and 128 flank the heading's 28 by 10 box at x 85.
    static const PanelHeading heading { EditorResources::mixHeadingPathData,
                                        EditorResources::mixHeadingPathDataSize,
                                        { 0, 29, 70, 1 },
                                        { 128, 29, 70, 1 },
                                        { 85.0f, 24.0f, 28.0f, 10.0f } };
    heading.paint (g);
}

void ParamMixComponent::resized()
{
    KnobColumn::place (dryWetLabel, dryWetKnob, 0);
    KnobColumn::place (outputGainLabel, outputGainKnob, KnobColumn::spacing);
}
} // namespace velmora
