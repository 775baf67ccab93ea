#pragma once

#include "kit/tasks/AudioUIBackgroundTask.h"
#include "source/engine/dsp/SpectrumAnalysisTables.h"

#include <atomic>
#include <memory>
#include <vector>

namespace velmora::SpectrumAnalyserTask
{
/**
    Computes, on the shared background thread, a smoothed level spectrum in dB of the newest audio
    that a spectrum analyser node pushed, normalised to a display range, and publishes it with the
    frequency of each bin.

    The editor reads binFrequencies and spectrumDB only while it holds spectrumLock; every write
    and replacement of them happens under that lock.
*/
class SpectrumAnalyserBackgroundTask : public kit::AudioUIBackgroundTask<kit::detail::TimeSliceBackgroundTask>
{
public:
    /** Joins the shared background thread; the display range starts at -100..-100 dB. */
    SpectrumAnalyserBackgroundTask();

    /** Stops the runs before the analysis data dies. */
    ~SpectrumAnalyserBackgroundTask() override;

    /** Fills the published levels and the smoothing state with -100 dB. The analyser node calls it
        when it is reset; the base's reset() calls it too. */
    void resetTask() override;

    /** Sets the display range that the levels are normalised to. */
    void setDisplayRange (float minDB, float maxDB) noexcept;

    /** The lower end of the display range in dB. */
    float getDisplayMinDB() const noexcept;

    /** The upper end of the display range in dB. */
    float getDisplayMaxDB() const noexcept;

    /**
        Maps levels in dB onto the display range: -100 dB goes to minDB and the reference
        max (maxDB - 6, peak) to maxDB. A spectrum whose every level is -100 dB (silence) becomes
        minDB throughout.
    */
    static void normaliseToDisplayRange (std::vector<float>& levelsDB, float minDB, float maxDB) noexcept;

    // Guards binFrequencies and spectrumDB; the spectrum view holds it while it reads them.
    juce::CriticalSection spectrumLock;

    // Under spectrumLock: the frequency in Hz at which each bin is drawn.
    std::vector<float> binFrequencies;

    // Under spectrumLock: the displayed level of each bin in dB (peak-held, normalised, smoothed).
    std::vector<float> spectrumDB;

protected:
    void prepareTask (double sampleRate, int samplesPerBlock, int& requestedBlockSize, int& waitMilliseconds) override;
    void runTask (const juce::AudioBuffer<float>& data) override;

private:
    void mixToMono (const juce::AudioBuffer<float>& data) noexcept;
    void computeLevelsDB() noexcept;
    void smoothSpectrum() noexcept;

    // Set by the processor while it builds the graph, read by the background thread.
    std::atomic<float> displayMinDB { -100.0f };
    std::atomic<float> displayMaxDB { -100.0f };

    // Replaced by prepareTask while runs are stopped, then used by the background thread only.
    // The transform and the window are read-only and shared with every analyser of the same size.
    std::shared_ptr<const SpectrumAnalysisTables> tables;
    int fftSize = 0;
    int numBins = 0;
    // The mono mix, windowed, and the transform's own output.
    RealMagnitudeTransform::Workspace fftWorkspace;
    // The run's magnitudes, then its levels in dB, then those normalised.
    std::vector<float> levelsDB;
    // The peak hold's working storage, one level per bin.
    std::vector<float> peakLargestFrom;

    // Under spectrumLock: the smoothing state, equal to spectrumDB after every run.
    std::vector<float> smoothedDB;
};
} // namespace velmora::SpectrumAnalyserTask
