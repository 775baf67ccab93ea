#pragma once

namespace kit::EQ
{
/** The filter an equaliser plot draws for a band. The values are fixed: a type map from a band's
    type choice to these is part of a plot's configuration. */
enum class EQPlotFilterType
{
    none = 0,
    bell = 25,
    lowShelf = 27,
    highShelf = 28,
};

/**
    The band's level in dB at a frequency, from the analog prototypes the equaliser's digital
    designs follow (AnalogEQPrototypes): the plot draws the response the band applies. None gives
    0 dB. Frequencies in Hz (> 0), Q > 0, gain in dB.
*/
double plotFilterMagnitudeDecibels (EQPlotFilterType type, double frequencyHz, double centreFrequencyHz, double q,
                                    double gainDecibels) noexcept;
} // namespace kit::EQ
