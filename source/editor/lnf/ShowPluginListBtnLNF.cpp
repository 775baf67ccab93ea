/*
 * Draws the plug-in list button entirely in the text pass: the body, then the text and chevron in
 * one shared ink.
 */
#include "source/editor/lnf/ShowPluginListBtnLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
namespace
{
    constexpr int arrowStripWidth = 20;
    constexpr int inset = 8;
} // namespace

void ShowPluginListBtnLNF::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    drawing::drawButtonBody (g, button);

    const auto ink = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown ? juce::Colours::white : colours::text;
    g.setColour (drawing::dimmed (ink, button));

    const auto width = button.getWidth();
    const auto height = button.getHeight();
    // For a 120x24 button the strip is 20, the text starts at x 8 over 92 pixels, and the arrow
    // box at x 108 is 4x8, which the chevron fills exactly.
    const auto strip = juce::jmin (arrowStripWidth, width);
    const auto textWidth = width - strip - inset;

    // At 28 pixels wide or narrower no room remains, and the text is skipped.
    if (textWidth > 0)
    {
        g.setFont (getFonts().syneRegular);
        g.drawFittedText (button.getButtonText(), inset, 0, textWidth, height, juce::Justification::left, 1, 0.0f);
    }

    // A strip or height under 17 pixels gives an empty box, so no chevron is drawn.
    const juce::Rectangle<int> arrowBox (width - strip + inset, inset, juce::jmax (0, strip - 2 * inset),
                                         juce::jmax (0, height - 2 * inset));
    g.strokePath (drawing::fitted (drawing::rightChevron(), arrowBox.toFloat()), drawing::roundedStroke (1.0f));
}
} // namespace velmora::lnf
