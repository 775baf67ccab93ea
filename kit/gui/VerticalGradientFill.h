#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kit
{
/**
    Fills a path on an RGB or ARGB image with a vertical linear gradient, exactly as JUCE's
    software renderer does with a Graphics on that image clipped to area (same pixels), but
    much faster: the renderer looks the gradient's colour up and blends it at every pixel,
    although a vertical gradient has one colour per row; this takes each row's colour once and
    writes the solid inside of the shape directly.

    Returns false, drawing nothing, for a gradient that is radial or not vertical; the caller
    then fills through a Graphics. Message thread, or any thread that owns the image.
*/
bool fillPathWithVerticalGradient (juce::Image& image, juce::Rectangle<int> area, const juce::Path& path,
                                   const juce::ColourGradient& gradient);
} // namespace kit
