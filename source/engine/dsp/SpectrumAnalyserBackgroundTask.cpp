#include "source/engine/dsp/SpectrumAnalyserBackgroundTask.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>

namespace velmora::SpectrumAnalyserTask
{
namespace
{
    constexpr float silenceDB = -100.0f;
    // Above any level a finite magnitude gives (about 770 dB); an overflowing transform's infinite
    // magnitude reads this, so that the normalisation stays finite.
    constexpr float ceilingDB = 1000.0f;
    constexpr float headroomDB = 6.0f;
    constexpr float smoothingKeep = 0.85f;
    constexpr float smoothingTake = 0.15f;
    constexpr int waitBetweenRunsMilliseconds = 10;

    /** About a sixth of a second of audio, as a power of two. */
    int fftSizeFor (double sampleRate) noexcept
    {
        return juce::nextPowerOfTwo (static_cast<int> (sampleRate / 6.0));
    }

    /** Bin k is drawn at k * (sampleRate / 2) / numBins: the divisor is the bin count, N/2 + 1. */
    std::vector<float> makeBinFrequencies (double sampleRate, int numBins)
    {
        const auto step = 0.5f / ((1.0f / static_cast<float> (sampleRate)) * static_cast<float> (numBins));

        std::vector<float> frequencies (static_cast<size_t> (numBins));
        for (size_t k = 0; k < frequencies.size(); ++k)
            frequencies[k] = static_cast<float> (k) * step;

        return frequencies;
    }
} // namespace

SpectrumAnalyserBackgroundTask::SpectrumAnalyserBackgroundTask()
    : kit::AudioUIBackgroundTask<kit::detail::TimeSliceBackgroundTask> ("Spectrum Analyser Background Task")
{
}

SpectrumAnalyserBackgroundTask::~SpectrumAnalyserBackgroundTask()
{
    stopRuns();
}

void SpectrumAnalyserBackgroundTask::setDisplayRange (float minDB, float maxDB) noexcept
{
    displayMinDB.store (minDB);
    displayMaxDB.store (maxDB);
}

float SpectrumAnalyserBackgroundTask::getDisplayMinDB() const noexcept
{
    return displayMinDB.load();
}

float SpectrumAnalyserBackgroundTask::getDisplayMaxDB() const noexcept
{
    return displayMaxDB.load();
}

void SpectrumAnalyserBackgroundTask::prepareTask (double sampleRate, int, int& requestedBlockSize,
                                                  int& waitMilliseconds)
{
    fftSize = fftSizeFor (sampleRate);
    tables = SpectrumAnalysisTables::forSize (fftSize);

    numBins = fftSize / 2 + 1;
    fftWorkspace = tables->fft.makeWorkspace();
    levelsDB.assign (static_cast<size_t> (numBins), 0.0f);
    peakLargestFrom.assign (static_cast<size_t> (numBins), 0.0f);

    requestedBlockSize = fftSize;
    waitMilliseconds = waitBetweenRunsMilliseconds;

    // Built outside the lock so the view waits only for the swap.
    auto newFrequencies = makeBinFrequencies (sampleRate, numBins);
    std::vector<float> newSpectrum (static_cast<size_t> (numBins), 0.0f);
    std::vector<float> newSmoothed (static_cast<size_t> (numBins), 0.0f);

    const juce::ScopedLock lock (spectrumLock);
    binFrequencies.swap (newFrequencies);
    spectrumDB.swap (newSpectrum);
    smoothedDB.swap (newSmoothed);
}

void SpectrumAnalyserBackgroundTask::resetTask()
{
    const juce::ScopedLock lock (spectrumLock);
    std::fill (spectrumDB.begin(), spectrumDB.end(), silenceDB);
    std::fill (smoothedDB.begin(), smoothedDB.end(), silenceDB);
}

void SpectrumAnalyserBackgroundTask::runTask (const juce::AudioBuffer<float>& data)
{
    mixToMono (data);
    tables->window.multiplyWithWindowingTable (fftWorkspace.samples.get(), static_cast<size_t> (fftSize));
    tables->fft.computeMagnitudes (fftWorkspace, levelsDB.data());
    computeLevelsDB();
    normaliseToDisplayRange (levelsDB, displayMinDB.load(), displayMaxDB.load());

    // The transform runs outside the lock: the view waits only for the hold and the smoothing.
    const juce::ScopedLock lock (spectrumLock);
    tables->peakHold.hold (levelsDB, spectrumDB, peakLargestFrom);
    smoothSpectrum();
}

void SpectrumAnalyserBackgroundTask::mixToMono (const juce::AudioBuffer<float>& data) noexcept
{
    const auto numChannels = data.getNumChannels();
    const auto numSamples = juce::jmin (fftSize, data.getNumSamples());
    auto* mono = fftWorkspace.samples.get();

    juce::FloatVectorOperations::clear (mono, fftSize);
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::add (mono, data.getReadPointer (channel), numSamples);

    if (numChannels > 1)
        juce::FloatVectorOperations::multiply (mono, 1.0f / static_cast<float> (numChannels), fftSize);
}

void SpectrumAnalyserBackgroundTask::computeLevelsDB() noexcept
{
    // The widest batch the build's target offers.
    using Batch = xsimd::batch<float>;

    // 2 / numBins, not 2 / N: a full-scale sine in the middle of a bin reads about +6 dB.
    const auto scale = 2.0f / static_cast<float> (numBins);

    // A batch of bins at a time: the library's scalar log10 was most of a run's cost. Its levels agree
    // with the scalar ones to within a few units in the last place, as juce::Decibels takes them.
    auto* level = levelsDB.data();
    const auto numLevels = levelsDB.size();
    const auto vectorised = numLevels - numLevels % Batch::size;
    for (size_t i = 0; i < vectorised; i += Batch::size)
    {
        const auto gain = Batch::load_unaligned (level + i) * scale;
        const auto decibels =
            xsimd::min (xsimd::max (xsimd::log10 (gain) * 20.0f, Batch (silenceDB)), Batch (ceilingDB));
        xsimd::select (gain > 0.0f, decibels, Batch (silenceDB)).store_unaligned (level + i);
    }

    for (auto i = vectorised; i < numLevels; ++i)
        level[i] = std::min (juce::Decibels::gainToDecibels (level[i] * scale, silenceDB), ceilingDB);
}

void SpectrumAnalyserBackgroundTask::smoothSpectrum() noexcept
{
    for (size_t i = 0; i < spectrumDB.size(); ++i)
    {
        smoothedDB[i] = smoothingKeep * smoothedDB[i] + smoothingTake * spectrumDB[i];
        spectrumDB[i] = smoothedDB[i];
    }
}

void SpectrumAnalyserBackgroundTask::normaliseToDisplayRange (std::vector<float>& levels, float minDB,
                                                              float maxDB) noexcept
{
    if (levels.empty())
        return;

    // Levels in dB are never NaN, so the vectorised search finds the same largest level.
    const auto peak = juce::FloatVectorOperations::findMaximum (levels.data(), levels.size());
    if (peak == silenceDB)
    {
        std::fill (levels.begin(), levels.end(), minDB);
        return;
    }

    // One reference for the whole spectrum, taken before any bin is rescaled.
    const auto reference = std::max (maxDB - headroomDB, peak);
    for (auto& level : levels)
        level = (maxDB - minDB) * (level - silenceDB) / (reference - silenceDB) + minDB;
}
} // namespace velmora::SpectrumAnalyserTask
