#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kit
{
/**
    A mostly transparent ARGB layer (a grid, labels, a curve) that is blended onto other images
    only where it has visible pixels: the runs of pixels in each row that are not fully
    transparent are found once, when the layer is set, and each blend then touches only those;
    opaque runs are copied.
    The result is exactly that of drawing the whole layer with JUCE's software renderer at the
    same place. Any one thread at a time.
*/
class SparseLayer
{
public:
    /** Takes the layer's pixels (drawn beforehand; other formats are converted to ARGB) and finds
        its visible runs. */
    void setImage (const juce::Image& layerImage);

    const juce::Image& getImage() const noexcept { return image; }

    /** Blends the layer, placed with its top left at the destination's origin, onto the part of
        the destination inside area (RGB or ARGB pixels). */
    void blendOnto (juce::Image& destination, juce::Rectangle<int> area) const;

private:
    struct Run
    {
        int y = 0;
        int start = 0;
        int end = 0;
        // Every pixel of the run is opaque: it replaces what lies below.
        bool opaque = false;
        // Where the run's pixels start in runPixels.
        size_t firstPixel = 0;
    };

    juce::Image image;
    // Ordered by row, then by column.
    std::vector<Run> runs;
    // The runs' pixels one after another, so a blend reads them in order rather than a row of the
    // layer's picture apart.
    std::vector<juce::PixelARGB> runPixels;
};
} // namespace kit
