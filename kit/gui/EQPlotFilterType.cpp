/*
 * Computes one band's plot level in dB from the analog prototype's squared magnitude at the ratio
 * of frequency to centre.
 */
#include "kit/gui/EQPlotFilterType.h"

#include "kit/dsp/AnalogEQPrototypes.h"

#include <cmath>

namespace kit::EQ
{
double plotFilterMagnitudeDecibels (EQPlotFilterType type, double frequencyHz, double centreFrequencyHz, double q,
                                    double gainDecibels) noexcept
{
    const auto x = frequencyHz / centreFrequencyHz;
    // The gain in dB becomes a linear factor: 20 dB gives 10.
    const auto gain = std::pow (10.0, gainDecibels / 20.0);
    const auto squaredMagnitude = [&]
    {
        switch (type)
        {
        case EQPlotFilterType::bell:
            return AnalogEQPrototypes::peakingSquaredMagnitude (x, q, gain);
        case EQPlotFilterType::lowShelf:
            return AnalogEQPrototypes::lowShelfSquaredMagnitude (x, q, gain);
        case EQPlotFilterType::highShelf:
            return AnalogEQPrototypes::highShelfSquaredMagnitude (x, q, gain);
        case EQPlotFilterType::none:
            break;
        }
        return 1.0;
    }();
    // Ten times log10 of a squared magnitude is 20 log10 of the magnitude; none's 1.0 gives 0 dB.
    return 10.0 * std::log10 (squaredMagnitude);
}
} // namespace kit::EQ
