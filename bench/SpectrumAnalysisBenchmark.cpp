#include "bench/BenchmarkSettings.h"
#include "source/engine/dsp/SpectrumAnalyserBackgroundTask.h"

#include <benchmark/benchmark.h>

/*
    One run of a spectrum analysis task at 48 kHz on a stereo block of noise: the mono mix, the
    window, the transform, the levels, the normalising, the peak hold and the smoothing. Each
    shown spectrum runs this about every 10 ms on the background thread while the editor is open.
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
} // namespace

BENCHMARK (spectrumAnalysisRun)->Unit (benchmark::kMicrosecond);
