/*
 * Draws the power buttons: the background pass paints only a divider column, and the text pass
 * strokes a fixed-size power symbol centred in the button.
 */
#include "source/editor/lnf/PowerBtnsLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
namespace
{
    const juce::Colour innerLineWhenOn { 0xffa47cf3 };
    // The radius stays fixed at any button size; the stem reaches half a pixel beyond the circle.
    constexpr float symbolRadius = 4.5f;

    juce::Path powerSymbol (juce::Point<float> centre)
    {
        constexpr auto pi = juce::MathConstants<float>::pi;
        juce::Path symbol;
        // 270 degrees whose gap is centred on the top, then the stem through the gap.
        symbol.addCentredArc (centre.x, centre.y, symbolRadius, symbolRadius, -pi / 2.0f, 3.0f * pi / 4.0f,
                              9.0f * pi / 4.0f, true);
        symbol.startNewSubPath (centre.x, centre.y - 5.0f);
        symbol.lineTo (centre.x, centre.y - 1.0f);
        return symbol;
    }
} // namespace

void PowerBtnsLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    g.setColour (colours::background);
    // Paints the column at x = width - 1; the passed colour and states go unused.
    g.fillRect (button.getWidth() - 1, 0, 1, button.getHeight());
}

void PowerBtnsLNF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto symbol = powerSymbol (button.getLocalBounds().toFloat().getCentre());

    if (! button.isEnabled())
    {
        // Disabled outranks the toggle: one half-alpha stroke.
        g.setColour (colours::text.withMultipliedAlpha (0.5f));
        g.strokePath (symbol, drawing::roundedStroke (1.0f));
        return;
    }

    const auto on = button.getToggleState();
    g.setColour (on ? colours::accent : colours::text);
    g.strokePath (symbol, drawing::roundedStroke (1.0f));
    g.setColour (on ? innerLineWhenOn : colours::text);
    // The thin stroke lies over the thick one, so while off, both in the text colour, they look
    // like one line.
    g.strokePath (symbol, drawing::roundedStroke (0.5f));
}
} // namespace velmora::lnf
