#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kit
{
/**
    Rectangles that together cover every pixel of the image that is not fully transparent, as one
    path in the image's pixel coordinates.

    A layer that is mostly transparent (a grid, labels, a curve) is drawn much faster with its
    drawing clipped to this path: the transparent rest is then not blended at all. Runs of
    visible pixels in a row closer than mergeGap pixels are covered as one, and runs that repeat
    over consecutive rows become one rectangle, so the path stays small.
*/
juce::Path coverVisiblePixels (const juce::Image& image, int mergeGap);
} // namespace kit
