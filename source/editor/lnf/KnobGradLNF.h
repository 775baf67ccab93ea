#pragma once

#include "source/editor/lnf/KnobLNF.h"

namespace velmora::lnf
{
/**
    The knob of a saturation character: the value box leaves a square of the text-box height
    free at its left end (for another control), and the value arc takes its colours from a
    gradient disc laid exactly over the knob's body. The derived looks pick the disc and the
    glow colours.
*/
class KnobGradLNF : public KnobLNF
{
public:
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

protected:
    /** The gradient disc and the colours of the two glows of one character. */
    struct Gradient
    {
        const void* imageData;
        int imageDataSize;
        juce::Colour firstGlow;
        juce::Colour secondGlow;
    };

    /** The whole knob of a character: backing pill of the value box, body, track and, while
        enabled, the glows and the value arc filled from the gradient disc. */
    void drawGradientKnob (juce::Graphics& g, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider,
                           const Gradient& gradient);
};
} // namespace velmora::lnf
