#pragma once

#include "kit/gui/SpectrumPlotBase.h"
#include "source/editor/eq/DotSlider.h"

namespace velmora
{
/**
    A dot placed with a spectrum plot's mapping. A horizontal dot (LinearHorizontal) moves along
    the frequency axis, a vertical one (LinearVertical) along the level axis; either way the dot
    follows the pointer one to one with the plot, since a drag across the plot's whole width (or
    height) sweeps the whole axis.

    The dot's side is 2.5 % of the plot's width, whole pixels. The dot and the plot share bounds.
*/
class SpectrumDotSlider : public DotSlider
{
public:
    SpectrumDotSlider (kit::FloatParameter& parameter, kit::PluginState& state, const kit::SpectrumPlotBase& plot,
                       juce::Slider::SliderStyle style);

    /** The dot's x; a horizontal dot without it sits at its frequency, a vertical one needs it. */
    std::function<float()> xPosition;

    /** The dot's y; a horizontal dot without it sits at 0 dB. */
    std::function<float()> yPosition;

    const kit::SpectrumPlotBase& plot;

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
    juce::Rectangle<float> getDotBounds() const override;

    /** A drag over the plot's size along the dot's axis sweeps the axis. */
    void resized() override;

protected:
    bool isPlaced() const override;

    /** The square of the plot's dot side centred on a point. */
    juce::Rectangle<float> dotSquareAround (juce::Point<float> centre) const noexcept;
};
} // namespace velmora
