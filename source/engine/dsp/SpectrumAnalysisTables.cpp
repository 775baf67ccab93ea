/*
 * Shares one set of analysis tables per transform size through a process-wide map of weak
 * references, building a set only when none of that size is alive.
 */
#include "source/engine/dsp/SpectrumAnalysisTables.h"

#include <map>
#include <mutex>

namespace velmora::SpectrumAnalyserTask
{
std::shared_ptr<const SpectrumAnalysisTables> SpectrumAnalysisTables::forSize (int fftSize)
{
    // Weak: the tables of a size that no analyser uses any longer are freed.
    static std::mutex tablesLock;
    static std::map<int, std::weak_ptr<const SpectrumAnalysisTables>> tablesBySize;

    const std::lock_guard<std::mutex> lock (tablesLock);
    // A new size inserts an empty weak reference, whose lock() gives null, so this caller builds
    // the tables.
    auto& entry = tablesBySize[fftSize];
    if (auto existing = entry.lock())
        return existing;

    auto created = std::make_shared<const SpectrumAnalysisTables> (fftSize);
    entry = created;
    return created;
}

SpectrumAnalysisTables::SpectrumAnalysisTables (int fftSize)
    : fft (fftSize)
    , window (static_cast<size_t> (fftSize), juce::dsp::WindowingFunction<float>::triangular, true)
    , peakHold (fftSize / 2 + 1)
{
}
} // namespace velmora::SpectrumAnalyserTask
