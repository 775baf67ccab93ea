#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvane::test
{
/** How many pixels of two pictures of the same size differ in any channel. */
inline int countDifferingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}
} // namespace kelvane::test
