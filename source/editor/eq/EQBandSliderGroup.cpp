/*
 * Draws a ring around the first dot of the group while the group is selected, in that dot's thumb
 * colour.
 */
#include "source/editor/eq/EQPlot.h"

namespace velmora::eq
{
namespace
{
    constexpr float smallestRingBase = 6.0f;
    constexpr float largestRingBase = 20.0f;
    constexpr float ringGrowth = 6.0f;
} // namespace

void EQPlot::EQBandSliderGroup::paint (juce::Graphics& g)
{
    if (! isSelected || sliders.empty())
        return;

    const auto* dot = sliders.front();
    const auto bounds = dot->getDotBounds();
    // The ring's base is limited as the dot's diameter is, then grown by 6: a 10-pixel square
    // gives a 16-pixel ring, 3 pixels clear of the dot on each side.
    const auto ring = juce::jlimit (smallestRingBase, largestRingBase, bounds.getWidth()) + ringGrowth;
    g.setColour (dot->findColour (juce::Slider::thumbColourId));
    g.drawEllipse (juce::Rectangle<float> (ring, ring).withCentre (bounds.getCentre()), 1.0f);
}
} // namespace velmora::eq
