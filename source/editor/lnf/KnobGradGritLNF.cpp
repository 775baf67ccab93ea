/*
 * Draws the Grit knob through the shared gradient knob, filling its value arc from the rainbow
 * disc, with accent and glow colours as its glows.
 */
#include "source/editor/lnf/KnobGradGritLNF.h"

#include "source/editor/lnf/Colours.h"

#include <EditorResources.h>

namespace velmora::lnf
{
void KnobGradGritLNF::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPosProportional,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The x and y arguments go unused; the disc is placed from the width alone.
    const Gradient rainbow { EditorResources::gradRainbow_png, EditorResources::gradRainbow_pngSize, colours::accent,
                             colours::glow };
    drawGradientKnob (g, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider, rainbow);
}
} // namespace velmora::lnf
