#pragma once

#include "source/engine/dsp/RealMagnitudeTransform.h"
#include "source/engine/dsp/SpectrumPeakHold.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

namespace velmora::SpectrumAnalyserTask
{
/**
    The read-only tables of a spectrum analysis of one size: the transform, the window and the
    peak hold's neighbourhoods. They
    depend on the size alone, so every analyser of the process that analyses the same number of
    samples uses one copy of them (forSize).

    Threads: forSize takes a lock and allocates, so it is called while an analyser is prepared,
    never on the audio thread. The tables never change once built, and the transform keeps its
    working state in each caller's workspace, so several threads may use one copy at once.
*/
class SpectrumAnalysisTables
{
public:
    /** The tables for fftSize samples (a power of two): the copy that another analyser already
        holds, or a new one. A copy dies with the last analyser that holds it. */
    static std::shared_ptr<const SpectrumAnalysisTables> forSize (int fftSize);

    /** Builds the transform of fftSize samples, its normalised triangular window and the peak hold
        of its fftSize / 2 + 1 bins. */
    explicit SpectrumAnalysisTables (int fftSize);

    /** The magnitudes of the forward transform of fftSize samples. */
    const RealMagnitudeTransform fft;

    /** The triangular window of fftSize values, scaled to sum to fftSize. */
    const juce::dsp::WindowingFunction<float> window;

    /** The peak hold of the fftSize / 2 + 1 bins of the transform. */
    const SpectrumPeakHold peakHold;

private:
    JUCE_DECLARE_NON_COPYABLE (SpectrumAnalysisTables)
};
} // namespace velmora::SpectrumAnalyserTask
