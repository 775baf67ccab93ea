#pragma once

#include "kit/gui/EQPlotFilterType.h"
#include "kit/gui/SpectrumPlotBase.h"
#include "kit/state/ParameterListeners.h"
#include "kit/state/StandardEQParameters.h"

#include <functional>
#include <vector>

namespace kit::EQ
{
/**
    A spectrum plot that follows the parameters of a NumBands-band equaliser and keeps the path of
    their combined response up to date: one point per pixel column, at the level in dB that the
    bands together apply at that column's frequency (bands that are off, or whose type maps to
    none, add 0 dB). The curve is rebuilt when a band parameter changes and when the plot is
    resized. Message thread.
*/
template <size_t NumBands>
class EqualizerPlotWithParameters : public SpectrumPlotBase
{
public:
    /** Maps a band's type choice index to the filter the plot draws. */
    using TypeMap = std::function<EQPlotFilterType (int)>;

    EqualizerPlotWithParameters (ParameterListeners& listeners, StandardEQParameters<NumBands>& parameters,
                                 TypeMap bandTypeToPlotType, SpectrumPlotParams plotParams)
        : SpectrumPlotBase (plotParams)
        , eqParameters (parameters)
        , typeMap (std::move (bandTypeToPlotType))
    {
        for (const auto& band : eqParameters.eqParams)
        {
            const std::initializer_list<juce::RangedAudioParameter*> bandParameters { band.freqParam, band.qParam,
                                                                                      band.gainParam, band.typeParam,
                                                                                      band.onOffParam };
            for (auto* parameter : bandParameters)
                connections.push_back (listeners.addParameterListener (
                    *parameter, ParameterListenerThread::MessageThread, [this] { updateMasterFilterPath(); }));
        }
        updateMasterFilterPath();
    }

    /** The combined response of all bands in the plot's coordinates. */
    const juce::Path& getMasterFilterPath() const noexcept { return masterFilterPath; }

    /** The level in dB that the bands together apply at a frequency. */
    float getMasterMagnitudeDecibels (float frequencyHz) const noexcept
    {
        double decibels = 0.0;
        for (const auto& band : eqParameters.getEQParameters())
            if (band.bandOnOff)
                decibels += plotFilterMagnitudeDecibels (typeMap (band.bandType), frequencyHz, band.bandFreqHz,
                                                         band.bandQ, band.bandGainDB);
        return (float) decibels;
    }

    void resized() override { updateMasterFilterPath(); }

protected:
    StandardEQParameters<NumBands>& eqParameters;

private:
    void updateMasterFilterPath()
    {
        masterFilterPath.clear();
        const auto width = getWidth();
        if (width <= 0)
            return;

        for (int x = 0; x <= width; ++x)
        {
            const auto y =
                getYCoordinateForDecibels (getMasterMagnitudeDecibels (getFrequencyForXCoordinate ((float) x)));
            if (x == 0)
                masterFilterPath.startNewSubPath ((float) x, y);
            else
                masterFilterPath.lineTo ((float) x, y);
        }
    }

    TypeMap typeMap;
    juce::Path masterFilterPath;
    std::vector<ScopedConnection> connections;
};
} // namespace kit::EQ
