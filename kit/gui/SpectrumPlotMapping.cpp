/*
 * Maps frequency logarithmically and level linearly onto plot proportions and pixels, and lists
 * grid frequencies that step by each decade's power of ten.
 */
#include "kit/gui/SpectrumPlotMapping.h"

#include <algorithm>
#include <cmath>

namespace kit::plot
{
namespace
{
    float logFrequencySpan (const SpectrumPlotParams& params) noexcept
    {
        return std::log (params.maxFrequencyHz / params.minFrequencyHz);
    }

    /** The largest power of ten at or below the value (at least 1): the step of its decade. */
    long decadeStep (float value) noexcept
    {
        // For example, 35 gives 10 and 0.5 gives 1.
        long step = 1;
        while ((float) (step * 10) <= value)
            step *= 10;
        return step;
    }
} // namespace

float frequencyToProportion (const SpectrumPlotParams& params, float frequencyHz) noexcept
{
    // With a range of 20 to 20000 Hz, 200 Hz gives ln 10 / ln 1000, one third.
    return std::log (frequencyHz / params.minFrequencyHz) / logFrequencySpan (params);
}

float proportionToFrequency (const SpectrumPlotParams& params, float proportion) noexcept
{
    return params.minFrequencyHz * std::exp (proportion * logFrequencySpan (params));
}

float frequencyToX (const SpectrumPlotParams& params, float frequencyHz, float width) noexcept
{
    return frequencyToProportion (params, frequencyHz) * width;
}

float xToFrequency (const SpectrumPlotParams& params, float x, float width) noexcept
{
    return width > 0.0f ? proportionToFrequency (params, x / width) : params.minFrequencyHz;
}

float decibelsToY (const SpectrumPlotParams& params, float decibels, float height) noexcept
{
    // The top level maps to y 0: with 0 to -60 dB over 300 pixels, -30 dB gives 150.
    return (params.maxMagnitudeDB - decibels) * height / (params.maxMagnitudeDB - params.minMagnitudeDB);
}

float decibelsToProportion (const SpectrumPlotParams& params, float decibels) noexcept
{
    return (decibels - params.minMagnitudeDB) / (params.maxMagnitudeDB - params.minMagnitudeDB);
}

float proportionToDecibels (const SpectrumPlotParams& params, float proportion) noexcept
{
    // Only this direction clamps: proportions outside 0 to 1 come back as the range's limits.
    const auto limited = std::clamp (proportion, 0.0f, 1.0f);
    return params.minMagnitudeDB + limited * (params.maxMagnitudeDB - params.minMagnitudeDB);
}

std::vector<float> makeGridFrequencies (const SpectrumPlotParams& params)
{
    // Integer steps keep the decade boundaries exact (9000 + 1000 is 10000, not 9999.99).
    const auto firstStep = decadeStep (params.minFrequencyHz);
    // The first line is the minimum rounded up to its decade step: a minimum of 25 Hz starts the
    // grid at 30.
    auto frequency = (long) std::ceil (params.minFrequencyHz / (float) firstStep) * firstStep;

    std::vector<float> frequencies;
    // The step is recomputed at each line: from 20 to 200 Hz this gives 20 to 100 in tens, then
    // 200.
    for (; (float) frequency <= params.maxFrequencyHz; frequency += decadeStep ((float) frequency))
        frequencies.push_back ((float) frequency);
    return frequencies;
}
} // namespace kit::plot
