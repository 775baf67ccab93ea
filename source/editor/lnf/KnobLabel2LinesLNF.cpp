/*
 * Draws knob captions upper-cased in Syne Medium, with each blank turned into a line break, and
 * halves their alpha when disabled.
 */
#include "source/editor/lnf/KnobLabel2LinesLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
void KnobLabel2LinesLNF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (drawing::dimmed (colours::text, label));
    g.setFont (getFonts().syneMedium);
    // A caption with no blank stays on one line.
    g.drawFittedText (label.getText().toUpperCase().replaceCharacter (' ', '\n'), label.getLocalBounds(),
                      juce::Justification::centred, 2, 0.0f);
}
} // namespace velmora::lnf
