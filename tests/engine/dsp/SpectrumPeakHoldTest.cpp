/*
 * Checks SpectrumPeakHold, which replaces each bin's level by the largest level in a neighbourhood
 * that widens in proportion to the bin's index. holdLevels runs one hold over a level array. The
 * tests compare it with fixed neighbourhood bounds, and with a brute-force search over every
 * neighbourhood for random, tied, monotone, valley, peak and tiny inputs.
 */
#include "source/engine/dsp/SpectrumPeakHold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace
{
using velmora::SpectrumAnalyserTask::SpectrumPeakHold;

// hold writes the held levels and also fills largestFrom, whose contents these tests do not check.
std::vector<float> holdLevels (const std::vector<float>& levels)
{
    const SpectrumPeakHold peakHold (static_cast<int> (levels.size()));
    std::vector<float> held (levels.size());
    std::vector<float> largestFrom (levels.size());
    peakHold.hold (levels, held, largestFrom);
    return held;
}

TEST (SpectrumPeakHoldTest, Neighbourhoods)
{
    constexpr size_t numBins = 4097;
    std::vector<float> rising (numBins), falling (numBins);
    for (size_t i = 0; i < numBins; ++i)
    {
        rising[i] = (float) i;
        falling[i] = -(float) i;
    }

    // On a rising array each bin shows the top of its neighbourhood, on a falling one the bottom.
    const auto heldRising = holdLevels (rising);
    const auto heldFalling = holdLevels (falling);

    struct Case
    {
        size_t bin;
        float lowest, highest;
    };
    // Bin 1000 spans 997 to 1002, because 1000 / 1.0027 is 997.3 and 1000 * 1.0027 is 1002.7, both
    // truncated. Bin 4096 reaches only 4095.
    const Case cases[] = {
        { 0, 0, 0 },       { 1, 0, 1 },         { 100, 99, 100 },     { 368, 367, 368 },
        { 369, 368, 370 }, { 1000, 997, 1002 }, { 4096, 4084, 4095 }, // the last bin never enters a maximum, its own
                                                                      // included
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (-heldFalling[c.bin], c.lowest) << "bin " << c.bin;
        EXPECT_EQ (heldRising[c.bin], c.highest) << "bin " << c.bin;
    }
}

/** Each bin's largest level, searched over its whole neighbourhood. */
std::vector<float> searchEveryNeighbourhood (const std::vector<float>& levels)
{
    // h is the square root of 2^(1/128), about 1.0027, so a neighbourhood runs from i / h to i *
    // h, a span of 1/128 octave around the bin.
    const auto h = std::sqrt (std::exp2 (0.0078125f));
    const auto numLevels = static_cast<int> (levels.size());

    std::vector<float> held (levels.size());
    for (int i = 0; i < numLevels; ++i)
    {
        // The first bin included is i / h truncated, but never below 0.
        const auto first = std::max (0, static_cast<int> (static_cast<float> (i) / h));
        // The end is exclusive: i * h truncated plus one, never past numLevels - 1 (which leaves
        // the last bin out) and never below first + 1 (so the range is never empty). With two
        // bins, both hold bin 0; with one bin, the range is that bin.
        const auto end =
            std::max (first + 1, std::min (numLevels - 1, static_cast<int> (static_cast<float> (i) * h) + 1));
        held[(size_t) i] = *std::max_element (levels.begin() + first, levels.begin() + end);
    }
    return held;
}

TEST (SpectrumPeakHoldTest, EveryBinShowsTheLargestLevelOfItsNeighbourhood)
{
    // Seeded with 7, so the random cases repeat.
    std::mt19937 random (7);
    const auto randomLevels = [&random] (size_t size, int numDistinct)
    {
        std::vector<float> levels (size);
        std::uniform_int_distribution<int> distinct (0, numDistinct - 1);
        std::uniform_real_distribution<float> continuous (-100.0f, 20.0f);
        for (auto& level : levels)
            level = numDistinct > 0 ? (float) distinct (random) : continuous (random);
        return levels;
    };
    // Falls from the bottom to bin size / 2, then rises: in the falling half the largest level
    // leaves the neighbourhood at every step.
    const auto valley = [] (size_t size)
    {
        std::vector<float> levels (size);
        for (size_t i = 0; i < size; ++i)
            levels[i] = std::abs ((float) i - (float) (size / 2));
        return levels;
    };
    const auto peak = [&valley] (size_t size)
    {
        auto levels = valley (size);
        for (auto& level : levels)
            level = -level;
        return levels;
    };

    struct Case
    {
        std::string name;
        std::vector<float> levels;
    };
    // 16385 is the bin count of a 32768-point transform.
    const Case cases[] = {
        { "random", randomLevels (4097, 0) },
        { "random, 32768-point transform", randomLevels (16385, 0) },
        { "many ties", randomLevels (4097, 3) },
        { "all equal", std::vector<float> (4097, -40.0f) },
        { "falling, then rising", valley (4097) },
        { "rising, then falling", peak (4097) },
        { "one bin", { 3.0f } },
        { "two bins", { 1.0f, 2.0f } },
        { "three bins", { 2.0f, 1.0f, 3.0f } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (holdLevels (c.levels), searchEveryNeighbourhood (c.levels)) << c.name;
}
} // namespace
