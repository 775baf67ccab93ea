/*
 * Replaces Label's drawing with one fixed-colour, left-aligned line of monospaced text.
 */
#include "source/editor/lnf/VersionLabelLNF.h"

#include "source/editor/lnf/Colours.h"

namespace velmora::lnf
{
void VersionLabelLNF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // withAlpha sets the alpha rather than multiplying it.
    g.setColour (colours::text.withAlpha (0.8f));
    g.setFont (getFonts().geistMonoRegular);
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::left, 1, 0.0f);
}
} // namespace velmora::lnf
