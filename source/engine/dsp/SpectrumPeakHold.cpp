#include "source/engine/dsp/SpectrumPeakHold.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
                             std::vector<float>& largestFrom) const noexcept
{
    jassert (levels.size() == neighbourhoods.size() && held.size() == neighbourhoods.size() &&
             largestFrom.size() >= neighbourhoods.size());

    // Both ends of a neighbourhood only move up with i. A backward pass over a stretch of levels
    // finds, for each index in it, the largest level from there to the stretch's end; the levels
    // that enter after the stretch are followed forwards. A neighbourhood that starts inside the
    // stretch takes the larger of the two; one that starts past it begins a new stretch. The
    // stretches do not overlap, so each level is passed once backwards and compared once
    // forwards. Only largest values are carried, never where they are: a max has no branch to
    // mispredict on noise, and equal levels are the same value whichever of them is taken.
    const auto* level = levels.data();
    auto* suffixLargest = largestFrom.data();
    constexpr auto nothing = -std::numeric_limits<float>::infinity();
    auto stretchEnd = 0;
    auto largestAfterStretch = nothing;
    auto entered = 0;
    for (size_t i = 0; i < neighbourhoods.size(); ++i)
    {
        const auto [first, end] = neighbourhoods[i];

        for (; entered < end; ++entered)
            largestAfterStretch = std::max (largestAfterStretch, level[entered]);

        if (first >= stretchEnd)
        {
            suffixLargest[end - 1] = level[end - 1];
            for (auto j = end - 2; j >= first; --j)
                suffixLargest[j] = std::max (level[j], suffixLargest[j + 1]);

            stretchEnd = end;
            largestAfterStretch = nothing;
        }

        held[i] = std::max (suffixLargest[first], largestAfterStretch);
    }
}
} // namespace velmora::SpectrumAnalyserTask
