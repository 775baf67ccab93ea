/*
 * Draws one-line knob captions upper-cased and centred in Syne Medium, in the text colour at full
 * alpha whatever the label's state.
 */
#include "source/editor/lnf/KnobLabelLNF.h"

#include "source/editor/lnf/Colours.h"

namespace velmora::lnf
{
void KnobLabelLNF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (colours::text);
    g.setFont (getFonts().syneMedium);
    g.drawFittedText (label.getText().toUpperCase(), label.getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}
} // namespace velmora::lnf
