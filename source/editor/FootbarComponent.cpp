/*
 * Paints the bottom strip in the control colour with a one-pixel border line along its top. It
 * shows the build's version string in a label drawn by its own look-and-feel, starting 10 pixels
 * in from the left.
 */
#include "source/editor/FootbarComponent.h"

#include "source/editor/lnf/Colours.h"

namespace velmora
{
namespace
{
    constexpr int versionIndent = 10;
}

FootbarComponent::FootbarComponent()
{
    versionLabel.setText (JucePlugin_VersionString, juce::dontSendNotification);
    addAndMakeVisible (versionLabel);
    versionLabel.setLookAndFeel (&versionLabelLNF);
}

FootbarComponent::~FootbarComponent()
{
    // Detaches the label from versionLabelLNF so that the look-and-feel is no longer referenced
    // when the members are destroyed.
    versionLabel.setLookAndFeel (nullptr);
}

void FootbarComponent::paint (juce::Graphics& g)
{
    g.fillAll (colours::control);
    g.setColour (colours::border);
    g.fillRect (0, 0, getWidth(), 1);
}

void FootbarComponent::resized()
{
    versionLabel.setBounds (versionIndent, 0, getWidth(), getHeight());
}
} // namespace velmora
