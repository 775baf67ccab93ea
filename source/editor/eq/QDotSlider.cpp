/*
 * The Q handle: a vertical dot that maps its drag proportion to Q through one skewed range, 0.5 to
 * 20, shared by both conversions. The dot is placed on the band's point only once both of its
 * position functions are set.
 */
#include "source/editor/eq/EQPlot.h"

#include <cmath>

namespace velmora::eq
{
EQPlot::QDotSlider::QDotSlider (kit::FloatParameter& p, kit::PluginState& state,
                                const kit::SpectrumPlotBase& spectrumPlot)
    : SpectrumDotSlider (p, state, spectrumPlot, juce::Slider::LinearVertical)
{
}

const juce::NormalisableRange<float>& EQPlot::QDotSlider::qRange()
{
    // 1/sqrt 2 at the middle of the drag.
    static const juce::NormalisableRange<float> range { 0.5f, 20.0f, 0.0f,
                                                        std::log (0.5f) / std::log ((0.70710678f - 0.5f) / 19.5f) };
    return range;
}

double EQPlot::QDotSlider::proportionOfLengthToValue (double proportion)
{
    return qRange().convertFrom0to1 ((float) proportion);
}

double EQPlot::QDotSlider::valueToProportionOfLength (double value)
{
    return qRange().convertTo0to1 ((float) value);
}

juce::Rectangle<float> EQPlot::QDotSlider::getDotBounds() const
{
    // Until both positions are set, the bounds are empty, so the dot has no place to draw or be
    // hit.
    return isPlaced() ? dotSquareAround ({ xPosition(), yPosition() }) : juce::Rectangle<float> {};
}

bool EQPlot::QDotSlider::isPlaced() const
{
    return xPosition != nullptr && yPosition != nullptr;
}
} // namespace velmora::eq
