/*
 * Draws the bypass image on a transparent 92 × 68 canvas: a power symbol stroked as eight
 * widening, fading accent halos, then a 4-pixel accent line, then a thinner line of a fixed colour
 * on top.
 */
#include "resgen/BypassImage.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace resgen
{
namespace
{
    constexpr int imageWidth = 92;
    constexpr int imageHeight = 68;
    constexpr float symbolRadius = 17.0f;
    constexpr float lineThickness = 4.0f;
    constexpr int glowStrokes = 8;

    juce::Path powerSymbol (float centreX, float centreY)
    {
        constexpr auto pi = juce::MathConstants<float>::pi;
        juce::Path symbol;
        // The same symbol as the editor's small power buttons: a 270-degree ring open at the top
        // and a stem through the gap.
        symbol.addCentredArc (centreX, centreY, symbolRadius, symbolRadius, -pi / 2.0f, 3.0f * pi / 4.0f,
                              9.0f * pi / 4.0f, true);
        // The arc spans 3π/4 to 9π/4; the -π/2 rotation turns its gap from the right side to the
        // top, where this stem runs from 2.5 above the ring to 3.5 above the centre.
        symbol.startNewSubPath (centreX, centreY - symbolRadius - 2.5f);
        symbol.lineTo (centreX, centreY - 3.5f);
        return symbol;
    }
} // namespace

juce::Image makeBypassImage()
{
    juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics g (image);

    const auto symbol = powerSymbol ((float) imageWidth * 0.5f, (float) imageHeight * 0.5f + 1.5f);

    for (int o = 1; o <= glowStrokes; ++o)
    {
        // Stroke o is 4 + 2o wide at 0.6 / o² alpha: o = 1 gives 6 pixels at 0.6, o = 8 gives 20
        // at about 0.009.
        g.setColour (velmora::colours::accent.withMultipliedAlpha (0.6f / (float) (o * o)));
        g.strokePath (symbol, velmora::lnf::drawing::roundedStroke (lineThickness + 2.0f * (float) o));
    }

    g.setColour (velmora::colours::accent);
    g.strokePath (symbol, velmora::lnf::drawing::roundedStroke (lineThickness));
    g.setColour (juce::Colour (0xffa47cf3));
    // 0.4 × 4 = 1.6 pixels, drawn last over the accent line.
    g.strokePath (symbol, velmora::lnf::drawing::roundedStroke (lineThickness * 0.4f));
    return image;
}
} // namespace resgen
