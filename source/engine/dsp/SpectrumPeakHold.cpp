#include "source/engine/dsp/SpectrumPeakHold.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace velmora::SpectrumAnalyserTask
{
SpectrumPeakHold::SpectrumPeakHold (int numLevels)
    : neighbourhoods (static_cast<size_t> (std::max (numLevels, 0)))
{
    const auto h = std::sqrt (std::exp2 (0.0078125f));

    for (int i = 0; i < numLevels; ++i)
    {
        // The end is capped at the last index, exclusive: the last bin shows the bins just below it.
        // The first bin of the neighbourhood is in it whatever the end.
        const auto first = std::max (0, static_cast<int> (static_cast<float> (i) / h));
        const auto end =
            std::max (first + 1, std::min (numLevels - 1, static_cast<int> (static_cast<float> (i) * h) + 1));
        neighbourhoods[static_cast<size_t> (i)] = { first, end };
    }
}

void SpectrumPeakHold::hold (const std::vector<float>& levels, std::vector<float>& held,
                             std::vector<int>& candidates) const noexcept
{
    jassert (levels.size() == neighbourhoods.size() && held.size() == neighbourhoods.size() &&
             candidates.size() >= neighbourhoods.size());

    // Both ends of a neighbourhood only move up with i. The candidates are the indices of the
    // neighbourhood that no later index in it reaches: increasing, their levels decreasing, the
    // largest at the front. Each index enters and leaves the queue once, so a falling spectrum,
    // whose largest level leaves at every step, costs no more than any other.
    const auto* level = levels.data();
    auto* queue = candidates.data();
    auto front = 0;
    auto back = 0;
    auto entered = 0;
    for (size_t i = 0; i < neighbourhoods.size(); ++i)
    {
        const auto [first, end] = neighbourhoods[i];

        for (; entered < end; ++entered)
        {
            // Of equal levels the later one stays: it stays in the neighbourhood longer.
            while (back > front && level[queue[back - 1]] <= level[entered])
                --back;
            queue[back++] = entered;
        }
        // The index that entered last is never below first, so the queue never empties here.
        while (queue[front] < first)
            ++front;

        held[i] = level[queue[front]];
    }
}
} // namespace velmora::SpectrumAnalyserTask
