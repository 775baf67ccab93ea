/*
 * Binds the shared plot mapping to the component. Each conversion passes the stored params with
 * the component's current width or height, so the results follow resizing.
 */
#include "kit/gui/SpectrumPlotBase.h"

#include "kit/gui/SpectrumPlotMapping.h"

namespace kit
{
SpectrumPlotBase::SpectrumPlotBase (SpectrumPlotParams plotParams)
    : params (plotParams)
{
}

float SpectrumPlotBase::getXCoordinateForFrequency (float frequencyHz) const noexcept
{
    return plot::frequencyToX (params, frequencyHz, (float) getWidth());
}

float SpectrumPlotBase::getFrequencyForXCoordinate (float x) const noexcept
{
    return plot::xToFrequency (params, x, (float) getWidth());
}

float SpectrumPlotBase::getYCoordinateForDecibels (float decibels) const noexcept
{
    return plot::decibelsToY (params, decibels, (float) getHeight());
}
} // namespace kit
