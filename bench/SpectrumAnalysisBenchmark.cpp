#include "bench/BenchmarkSettings.h"
#include "source/engine/dsp/SpectrumAnalyserBackgroundTask.h"
#include "source/engine/dsp/SpectrumPeakHold.h"

#include <benchmark/benchmark.h>

/*
    One run of a spectrum analysis task at 48 kHz on a stereo block of noise: the mono mix, the
    window, the transform, the levels, the normalising, the peak hold and the smoothing. Each
    shown spectrum runs this about every 10 ms on the background thread while the editor is open.

    The peak hold alone, on the 4097 bins of that analysis: on levels that jump about as a noise
    spectrum's do, and on levels that fall at every bin, where the largest level of each bin's
    neighbourhood leaves it at every step.
*/

namespace
{
/** Lets the benchmark call the task's steps directly, without the background thread. */
class BenchedSpectrumTask : public velmora::SpectrumAnalyserTask::SpectrumAnalyserBackgroundTask
{
public:
    using SpectrumAnalyserBackgroundTask::prepareTask;
    using SpectrumAnalyserBackgroundTask::runTask;
};

void spectrumAnalysisRun (benchmark::State& state)
{
    BenchedSpectrumTask task;
    task.setDisplayRange (-25.0f, 20.0f);
    int fftSize = 0, waitMilliseconds = 0;
    task.prepareTask (kelvane::bench::sampleRate, kelvane::bench::blockSize, fftSize, waitMilliseconds);

    juce::Random random (11);
    juce::AudioBuffer<float> noise (2, fftSize);
    for (int channel = 0; channel < noise.getNumChannels(); ++channel)
        for (int i = 0; i < fftSize; ++i)
            noise.setSample (channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));

    for (auto _ : state)
        task.runTask (noise);
}

void spectrumPeakHold (benchmark::State& state, bool falling)
{
    constexpr int numBins = 4097;
    const velmora::SpectrumAnalyserTask::SpectrumPeakHold peakHold (numBins);
    std::vector<float> levels (numBins), held (numBins);
    std::vector<float> largestFrom (numBins);

    juce::Random random (11);
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = falling ? -0.01f * (float) i : 10.0f * random.nextFloat() - 20.0f;

    for (auto _ : state)
    {
        peakHold.hold (levels, held, largestFrom);
        benchmark::DoNotOptimize (held.data());
    }
}
} // namespace

BENCHMARK (spectrumAnalysisRun)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (spectrumPeakHold, noise, false)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (spectrumPeakHold, falling, true)->Unit (benchmark::kMicrosecond);
