#pragma once

namespace kit
{
/** The ranges a spectrum plot shows: frequencies on a logarithmic x axis, levels on a linear
    y axis in dB. */
struct SpectrumPlotParams
{
    float minFrequencyHz = 20.0f;
    float maxFrequencyHz = 20000.0f;
    float minMagnitudeDB = -30.0f;
    float maxMagnitudeDB = 30.0f;
};
} // namespace kit
