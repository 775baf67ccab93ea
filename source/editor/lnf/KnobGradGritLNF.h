#pragma once

#include "source/editor/lnf/KnobGradLNF.h"

namespace velmora::lnf
{
/** The knob of the Grit character (see `KnobGradLNF`). */
class KnobGradGritLNF : public KnobGradLNF
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
} // namespace velmora::lnf
