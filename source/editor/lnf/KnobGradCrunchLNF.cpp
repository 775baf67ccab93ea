/*
 * Draws a knob through the shared gradient knob, filling its value arc from the cool gradient disc
 * and glowing it in the accent and glow colours.
 */
#include "source/editor/lnf/KnobGradCrunchLNF.h"

#include "source/editor/lnf/Colours.h"

#include <EditorResources.h>

namespace velmora::lnf
{
void KnobGradCrunchLNF::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    // The order of the colours matters: the first glow has ten strokes and the second eight.
    const Gradient cool { EditorResources::gradCool_png, EditorResources::gradCool_pngSize, colours::accent,
                          colours::glow };
    drawGradientKnob (g, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider, cool);
}
} // namespace velmora::lnf
