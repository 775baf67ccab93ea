#include <cmath>
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "kit/dsp/HighShelfFilter.h"
#include "kit/dsp/LowShelfFilter.h"
#include "kit/dsp/PeakingFilter.h"
#include "kit/gui/EQPlotFilterType.h"

namespace
{
using kit::EQ::EQPlotFilterType;
constexpr auto plotPi = juce::MathConstants<double>::pi;
constexpr auto plotSampleRate = 48000.0;

/** The impulse response of the filter the equaliser band runs for the plot type, over forty times
    a bound on its slowest pole's time constant (poles at f0 / sqrt (A) or above, of quality
    Q / A to A Q, A = sqrt (gain)), so the cut-off tail lies far below the tolerances. */
std::vector<double> engineImpulseResponse (EQPlotFilterType type, double frequency, double q, double gainDecibels)
{
    const auto gain = std::pow (10.0, gainDecibels / 20.0);
    kit::LowShelfFilter<double> lowShelf;
    kit::PeakingFilter<double> bell;
    kit::HighShelfFilter<double> highShelf;
    kit::SecondOrderFilter<double>* filter = &bell;
    if (type == EQPlotFilterType::lowShelf)
        filter = &lowShelf;
    else if (type == EQPlotFilterType::highShelf)
        filter = &highShelf;
    lowShelf.calcCoefs (frequency, q, gain, plotSampleRate);
    bell.calcCoefs (frequency, q, gain, plotSampleRate);
    highShelf.calcCoefs (frequency, q, gain, plotSampleRate);
    filter->prepare (1);

    const auto amplitude = std::sqrt (gain);
    const auto slowestTimeConstant =
        (2.0 * amplitude * q + amplitude / q + 1.0) * std::sqrt (amplitude) / (2.0 * plotPi * frequency);
    std::vector<double> response ((size_t) (40.0 * slowestTimeConstant * plotSampleRate) + 64);
    for (size_t n = 0; n < response.size(); ++n)
        response[n] = filter->processSample (n == 0 ? 1.0 : 0.0, 0);
    return response;
}

/** The filter's level in dB at a frequency, from its impulse response. */
double measuredDecibels (const std::vector<double>& impulseResponse, double frequency)
{
    std::complex<double> sum;
    const auto step = std::polar (1.0, -2.0 * plotPi * frequency / plotSampleRate);
    auto phasor = std::complex<double> (1.0);
    for (auto sample : impulseResponse)
    {
        sum += sample * phasor;
        phasor *= step;
    }
    return 20.0 * std::log10 (std::abs (sum));
}
} // namespace

TEST (EQPlotFilterType, PlotFollowsTheEngineFilterAt48kHz)
{
    // Equal at f0 and near DC, within 0.5 dB up to fs / 8: the plot draws the analog prototypes
    // the engine's matched designs follow. Resonant shelves (Q 4 at 4 kHz) part from their
    // prototype by up to 1.5 dB just above f0, so the table stays at Q 2 and below.
    for (auto type : { EQPlotFilterType::lowShelf, EQPlotFilterType::bell, EQPlotFilterType::highShelf })
        for (auto frequency : { 20.0, 200.0, 1000.0, 4000.0 })
            for (auto q : { 0.1, 0.71, 2.0 })
                for (auto gainDecibels : { 0.5, 6.0, 12.0 })
                {
                    const auto impulseResponse = engineImpulseResponse (type, frequency, q, gainDecibels);
                    const auto errorAt = [&] (double probe)
                    {
                        return std::abs (
                            kit::EQ::plotFilterMagnitudeDecibels (type, probe, frequency, q, gainDecibels) -
                            measuredDecibels (impulseResponse, probe));
                    };
                    const auto where = ::testing::Message() << (int) type << " " << frequency << " Hz, Q " << q << ", "
                                                            << gainDecibels << " dB";

                    EXPECT_LT (errorAt (frequency), 1.0e-4) << where;
                    EXPECT_LT (errorAt (0.01), 1.0e-4) << where;
                    for (auto probe = 10.0; probe <= plotSampleRate / 8.0; probe *= 1.1)
                        EXPECT_LT (errorAt (probe), 0.5) << where << ", probe " << probe << " Hz";
                }
}

TEST (EQPlotFilterType, BellOf12dBAtAQuarterOfItsCentre)
{
    // The engine applies 5.7 dB an octave below a 12 dB, Q 0.71 bell at 1 kHz.
    EXPECT_NEAR (kit::EQ::plotFilterMagnitudeDecibels (EQPlotFilterType::bell, 500.0, 1000.0, 0.71, 12.0), 5.7, 0.05);
}

TEST (EQPlotFilterType, NoneAndZeroGainAreFlat)
{
    for (auto frequency : { 20.0, 1000.0, 20000.0 })
    {
        EXPECT_DOUBLE_EQ (kit::EQ::plotFilterMagnitudeDecibels (EQPlotFilterType::none, frequency, 1000.0, 0.71, 12.0),
                          0.0);
        for (auto type : { EQPlotFilterType::lowShelf, EQPlotFilterType::bell, EQPlotFilterType::highShelf })
            EXPECT_NEAR (kit::EQ::plotFilterMagnitudeDecibels (type, frequency, 1000.0, 0.71, 0.0), 0.0, 1.0e-12);
    }
}
