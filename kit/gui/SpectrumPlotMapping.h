#pragma once

#include "kit/gui/SpectrumPlotParams.h"

#include <vector>

/**
    The mapping of a spectrum plot of width W and height H:
      - X(f) = ln (f / fMin) / ln (fMax / fMin) * W, and its inverse F(x);
      - Y(d) = (dBMax - d) * H / (dBMax - dBMin).
    The proportion forms (0 to 1 along the axis) take no size, so a plot of no width still maps
    values without dividing by zero. Single precision throughout.
*/
namespace kit::plot
{
/** Where a frequency lies along the x axis, 0 at fMin and 1 at fMax. */
float frequencyToProportion (const SpectrumPlotParams& params, float frequencyHz) noexcept;

/** The frequency at a proportion of the x axis. */
float proportionToFrequency (const SpectrumPlotParams& params, float proportion) noexcept;

/** X(f) for a plot of the given width. */
float frequencyToX (const SpectrumPlotParams& params, float frequencyHz, float width) noexcept;

/** F(x) for a plot of the given width; fMin when the plot has no width. */
float xToFrequency (const SpectrumPlotParams& params, float x, float width) noexcept;

/** Y(d) for a plot of the given height. */
float decibelsToY (const SpectrumPlotParams& params, float decibels, float height) noexcept;

/** Where a level lies along the y axis, 0 at dBMin and 1 at dBMax. */
float decibelsToProportion (const SpectrumPlotParams& params, float decibels) noexcept;

/** The level at a proportion of the y axis, the proportion held within 0 to 1. */
float proportionToDecibels (const SpectrumPlotParams& params, float proportion) noexcept;

/**
    The grid frequencies from fMin to fMax: starting at fMin rounded up to its decade's step,
    each next one the previous plus the step of the previous one's decade (for 18 Hz to 32 kHz:
    20, 30, ..., 90, 100, 200, ..., 10000, 20000, 30000 Hz).
*/
std::vector<float> makeGridFrequencies (const SpectrumPlotParams& params);
} // namespace kit::plot
