#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kelvane::test
{
/** The samples that no audio output may hold. */
struct SampleFaults
{
    int notANumber = 0;
    int infinite = 0;
    int subnormal = 0;

    bool any() const noexcept { return notANumber + infinite + subnormal > 0; }
};

/** Counts the NaN, infinite and subnormal samples of every channel. */
SampleFaults findSampleFaults (const juce::AudioBuffer<float>& buffer);
} // namespace kelvane::test
