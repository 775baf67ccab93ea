/*
 * Lays out and draws the gradient knobs that the character looks share. The layout moves only the
 * value box. Drawing paints the value box's backing pill, then the plain knob's body and track.
 * While the slider is enabled, it adds the two glows, then fills the stroke outline of the value
 * arc with an image fill, so the arc shows the gradient disc beneath it.
 */
#include "source/editor/lnf/KnobGradLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
juce::Slider::SliderLayout KnobGradLNF::getSliderLayout (juce::Slider& slider)
{
    // The base layout keeps the slider bounds. With a 20-pixel text box on an 80-pixel-wide
    // slider, the value box spans x 20 to 80, which leaves the 20-by-20 square at its left end
    // free.
    auto layout = KnobLNF::getSliderLayout (slider);
    const auto textBoxHeight = slider.getTextBoxHeight();
    layout.textBoxBounds = { textBoxHeight, slider.getHeight() - textBoxHeight, slider.getWidth() - textBoxHeight,
                             textBoxHeight };
    return layout;
}

void KnobGradLNF::drawGradientKnob (juce::Graphics& g, int width, int height, float sliderPosProportional,
                                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider,
                                    const Gradient& gradient)
{
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const DiscGeometry disc (width);
    const auto textBoxHeight = (float) slider.getTextBoxHeight();

    // The pill spans the full width, so the freed square also sits on the raised colour.
    g.setColour (colours::raised);
    g.fillRoundedRectangle (0.0f, (float) height - textBoxHeight, (float) width, textBoxHeight, textBoxHeight * 0.5f);

    drawBodyAndTrack (g, disc, rotaryStartAngle, rotaryEndAngle);

    // A disabled knob stops here, with no glows and no value arc.
    if (! slider.isEnabled())
        return;

    const auto valuePath = makeValuePath (disc, rotaryStartAngle, angle);
    drawGlow (g, valuePath, gradient.firstGlow, firstGlowStrokes);
    drawGlow (g, valuePath, gradient.secondGlow, secondGlowStrokes);

    // The outline turns the 2-pixel arc into an area that the image fill can paint.
    juce::Path arcOutline;
    drawing::roundedStroke (arcThickness).createStrokedPath (arcOutline, valuePath);

    // The scaled disc lies exactly over the body, so each point of the arc takes the colour
    // of the disc beneath it.
    const auto image = juce::ImageCache::getFromMemory (gradient.imageData, gradient.imageDataSize)
                           .rescaled (discDiameter, discDiameter, juce::Graphics::mediumResamplingQuality);
    // Anchoring the tile at the disc's corner, with the image rescaled to the 60-pixel diameter,
    // makes one tile cover exactly the body.
    g.setTiledImageFill (image, (int) disc.margin, (int) disc.margin, 1.0f);
    g.fillPath (arcOutline);
}
} // namespace velmora::lnf
