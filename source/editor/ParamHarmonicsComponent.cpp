/*
 * Lays out the saturation panel: the character knobs on the left, with the automatic gain's label
 * and switch beside them. Only those three are added as children. The other parameter controls are
 * built and bound but stay off screen.
 */
#include "source/editor/ParamHarmonicsComponent.h"

#include "EditorResources.h"
#include "source/editor/controls/PanelHeading.h"

namespace velmora
{
ParamHarmonicsComponent::ParamHarmonicsComponent (PluginState& pluginState)
    : harmonicsPower (*pluginState.params.harmonicOnOff, pluginState.getParameterListeners())
    , harmonics (pluginState)
    , autoGainTypeSelector (pluginState)
    , autoGainPower (*pluginState.params.autoGainOnOff, pluginState.getParameterListeners())
    , smoothingSelector (*pluginState.params.autoGainSmoothing)
{
    addAndMakeVisible (harmonics);

    autoGainLabel.setJustificationType (juce::Justification::centredBottom);
    autoGainLabel.setText ("Automatic Gain", juce::dontSendNotification);
    autoGainLabel.setLookAndFeel (&knobLabel2LinesLNF);
    addAndMakeVisible (autoGainLabel);

    autoGainPower.setLookAndFeel (&automaticGainBtnLNF);
    addAndMakeVisible (autoGainPower);
}

ParamHarmonicsComponent::~ParamHarmonicsComponent()
{
    // Only these two had a look set here; the harmonics component detaches its own.
    autoGainLabel.setLookAndFeel (nullptr);
    autoGainPower.setLookAndFeel (nullptr);
}

void ParamHarmonicsComponent::paint (juce::Graphics& g)
{
    // The heading spans the knobs' 372 pixels, not the automatic gain's column beside them.
    static const PanelHeading heading { EditorResources::harmonicsHeadingPathData,
                                        EditorResources::harmonicsHeadingPathDataSize,
                                        { 0, 29, 124, 1 },
                                        { 248, 29, 124, 1 },
                                        { 139.0f, 24.0f, 94.0f, 10.0f } };
    heading.paint (g);
}

void ParamHarmonicsComponent::resized()
{
    // The knobs take the left 312 pixels, and the automatic gain column starts just past them at x
    // 315.
    harmonics.setBounds (0, 0, 312, getHeight());
    autoGainLabel.setBounds (315, 61, 84, 26);
    autoGainPower.setBounds (342, 100, 30, 56);
}
} // namespace velmora
