/*
 * Draws a knob through the shared gradient knob, using the warm disc and two warm glows in place
 * of the accent and glow colours used elsewhere.
 */
#include "source/editor/lnf/KnobGradWarmthLNF.h"

#include "source/editor/lnf/Colours.h"

#include <EditorResources.h>

namespace velmora::lnf
{
void KnobGradWarmthLNF::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    // The warm glows: pink, then a deep rose used nowhere else.
    const Gradient warm { EditorResources::gradWarm_png, EditorResources::gradWarm_pngSize,
                          colours::pink.withAlpha ((juce::uint8) 0xcc), juce::Colour (0x4ccc0066) };
    // The body, the track and the glow stroke counts are the same as for every other character;
    // only the disc and the glow colours differ.
    drawGradientKnob (g, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider, warm);
}
} // namespace velmora::lnf
