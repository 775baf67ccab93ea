/*
 * Draws the close button as the shared button body with a cross stroked over it, white while
 * hovered or pressed, dimmed when disabled, and never the button's text.
 */
#include "source/editor/lnf/HidePluginListBtnLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
namespace
{
    // Pixels kept clear on each side of the cross: a 30-pixel-wide button fits the cross in the
    // central 8-pixel box, and one 22 pixels or narrower leaves an empty box, so no cross is
    // drawn.
    constexpr int crossInset = 11;
}

void HidePluginListBtnLNF::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    drawing::drawButtonBody (g, button);

    const auto ink = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown ? juce::Colours::white : colours::text;
    g.setColour (drawing::dimmed (ink, button));

    juce::Path cross;
    cross.startNewSubPath (0.0f, 0.0f);
    cross.lineTo (1.0f, 1.0f);
    cross.startNewSubPath (0.0f, 1.0f);
    cross.lineTo (1.0f, 0.0f);

    const auto box = drawing::reducedClamped (button.getLocalBounds().toFloat(), (float) crossInset);
    g.strokePath (drawing::fitted (cross, box), drawing::roundedStroke (1.0f));
}
} // namespace velmora::lnf
