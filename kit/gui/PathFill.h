#pragma once

#include "kit/gui/PathCoverage.h"

namespace kit
{
/**
    Fills paths on RGB or ARGB images with exactly the pixels JUCE's software renderer gives
    them, faster for long outlines: the shape's coverage comes from PathCoverage, and the fill
    takes each row's colour once where it can.

    Takes a colour, a vertical linear gradient or a radial gradient, through a transform that only
    moves (a component's origin in a window); anything else is left to the caller. Keeps its
    storage between fills. Any one thread at a time, the one that owns the image.
*/
class PathFill
{
public:
    /** Fills path with fill, both drawn through transform, inside area of the image, as a
        juce::Graphics on the image with that transform and clipped to area would. Returns
        false, drawing nothing, for a fill it does not take: a tiled image, a linear gradient that
        is not vertical, a gradient through a transform that does more than move. */
    bool fillPath (juce::Image& image, juce::Rectangle<int> area, const juce::Path& path, const juce::FillType& fill,
                   const juce::AffineTransform& transform = {});

private:
    template <typename DestinationPixel>
    void fillByRow (juce::Image::BitmapData& pixels);
    template <typename DestinationPixel>
    void fillRadially (juce::Image::BitmapData& pixels, const juce::ColourGradient& gradient);

    void takeRowColours (const juce::FillType& fill, const juce::AffineTransform& transform, int height);

    PathCoverage coverage;
    // One pixel per row of the image: the colour of each row where the fill has one per row.
    juce::Image rowColours;
    juce::HeapBlock<juce::PixelARGB> lookupTable;
};
} // namespace kit
