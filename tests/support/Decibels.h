#pragma once

#include <cmath>

namespace kelvane::test
{
/** The linear gain of a level in decibels, with no floor (JUCE's conversion gives 0 below -100 dB). */
inline double linearGain (double decibels)
{
    return std::pow (10.0, decibels / 20.0);
}
} // namespace kelvane::test
