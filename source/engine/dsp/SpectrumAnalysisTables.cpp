#include "source/engine/dsp/SpectrumAnalysisTables.h"

#include <map>
#include <mutex>

namespace velmora::SpectrumAnalyserTask
{
namespace
{
    /** log2 of a power-of-two size; 0 for sizes below 2. */
    int fftOrderFor (int size) noexcept
    {
        return size > 1 ? juce::findHighestSetBit (static_cast<juce::uint32> (size)) : 0;
    }
} // namespace

std::shared_ptr<const SpectrumAnalysisTables> SpectrumAnalysisTables::forSize (int fftSize)
{
    // Weak: the tables of a size that no analyser uses any longer are freed.
    static std::mutex tablesLock;
    static std::map<int, std::weak_ptr<const SpectrumAnalysisTables>> tablesBySize;

    const std::lock_guard<std::mutex> lock (tablesLock);
    auto& entry = tablesBySize[fftSize];
    if (auto existing = entry.lock())
        return existing;

    auto created = std::make_shared<const SpectrumAnalysisTables> (fftSize);
    entry = created;
    return created;
}

SpectrumAnalysisTables::SpectrumAnalysisTables (int fftSize)
    : fft (fftOrderFor (fftSize))
    , window (static_cast<size_t> (fftSize), juce::dsp::WindowingFunction<float>::triangular, true)
{
}
} // namespace velmora::SpectrumAnalyserTask
