#pragma once

#include "kit/gui/SpectrumPlotParams.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit
{
/**
    A component that plots over frequency and level: it maps frequencies and levels to its own
    coordinates (see kit::plot). Views that draw behind or over it with the same bounds use its
    mapping. Message thread.
*/
class SpectrumPlotBase : public juce::Component
{
public:
    explicit SpectrumPlotBase (SpectrumPlotParams plotParams);

    /** X(f) at the plot's width. */
    float getXCoordinateForFrequency (float frequencyHz) const noexcept;

    /** F(x) at the plot's width; the lowest frequency while the plot has no width. */
    float getFrequencyForXCoordinate (float x) const noexcept;

    /** Y(d) at the plot's height. */
    float getYCoordinateForDecibels (float decibels) const noexcept;

    const SpectrumPlotParams params;
};
} // namespace kit
