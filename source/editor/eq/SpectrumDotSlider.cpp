/*
 * Maps this dot slider's proportions to and from a spectrum plot's frequency axis when the slider
 * is horizontal and its decibel axis when it is vertical, and places the dot square with the same
 * mapping. On each resize the drag sensitivity is set from the plot's width or height, which is
 * what makes a drag across the whole plot sweep the whole axis.
 */
#include "source/editor/eq/SpectrumDotSlider.h"

#include "kit/gui/SpectrumPlotMapping.h"

namespace velmora
{
namespace
{
    // At a plot 800 pixels wide this gives a 20-pixel dot.
    constexpr float dotSidePerPlotWidth = 0.025f;
}

SpectrumDotSlider::SpectrumDotSlider (kit::FloatParameter& p, kit::PluginState& state,
                                      const kit::SpectrumPlotBase& spectrumPlot, juce::Slider::SliderStyle style)
    : DotSlider (p, state)
    , plot (spectrumPlot)
{
    // The mappings and the dot placement below choose their axis only by isHorizontal, so any
    // other style would still be handled as vertical.
    jassert (style == LinearHorizontal || style == LinearVertical);
    setSliderStyle (style);
}

double SpectrumDotSlider::proportionOfLengthToValue (double proportion)
{
    if (isHorizontal())
        return kit::plot::proportionToFrequency (plot.params, (float) proportion);
    return kit::plot::proportionToDecibels (plot.params, (float) proportion);
}

double SpectrumDotSlider::valueToProportionOfLength (double value)
{
    if (isHorizontal())
        return kit::plot::frequencyToProportion (plot.params, (float) value);
    return kit::plot::decibelsToProportion (plot.params, (float) value);
}

juce::Rectangle<float> SpectrumDotSlider::getDotBounds() const
{
    if (! isPlaced())
        return {};

    // The parameter holds a frequency for a horizontal dot and a level in decibels for a vertical
    // one.
    const auto value = parameter.getCurrentValue();
    if (isHorizontal())
        return dotSquareAround ({ xPosition ? xPosition() : plot.getXCoordinateForFrequency (value),
                                  yPosition ? yPosition() : plot.getYCoordinateForDecibels (0.0f) });
    // A vertical dot is placed only while xPosition is set, so this call is reached only with a
    // callable function.
    return dotSquareAround ({ xPosition(), plot.getYCoordinateForDecibels (value) });
}

void SpectrumDotSlider::resized()
{
    DotSlider::resized();
    // jmax keeps the sensitivity at least 1 while the plot has no size yet.
    setMouseDragSensitivity (juce::jmax (1, isHorizontal() ? plot.getWidth() : plot.getHeight()));
}

bool SpectrumDotSlider::isPlaced() const
{
    return isHorizontal() || xPosition != nullptr;
}

juce::Rectangle<float> SpectrumDotSlider::dotSquareAround (juce::Point<float> centre) const noexcept
{
    // The int cast truncates to whole pixels: a 410-pixel plot gives 10.25, so the side is 10.
    const auto side = (float) (int) ((float) plot.getWidth() * dotSidePerPlotWidth);
    return { centre.x - side / 2.0f, centre.y - side / 2.0f, side, side };
}
} // namespace velmora
