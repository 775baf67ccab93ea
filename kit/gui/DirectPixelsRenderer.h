#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace kit
{
/**
    JUCE's software renderer, which lets a component that paints every pixel of its area itself
    find the image it is painting into, so it can write those pixels directly instead of
    composing a picture of its own and handing it to the context in one more copy.

    A window's look creates it for the window's image (LookAndFeel::createGraphicsContext); it
    renders exactly as the plain software renderer does. Message thread, like any context.
*/
class DirectPixelsRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    /** Where a Graphics would put its pixels, in the coordinates of the component painting. */
    struct Target
    {
        /** The image the context draws into (the window's, or a transparency layer's). */
        juce::Image image;
        /** Image pixel = component pixel + offset. */
        juce::Point<int> offset;
        /** The area the context may draw into, in the component's coordinates; never empty. */
        juce::RectangleList<int> clip;
    };

    /** The target of g's context when that is a DirectPixelsRenderer drawing at one image pixel per
        component pixel (its transform an integer translation) through a clip of whole pixels (a
        list of rectangles); nothing for any other context, a scaled or rotated transform, a clip
        by a path or an image's alpha, or an empty clip. The target is valid until g's state
        changes. */
    static std::optional<Target> findTarget (juce::Graphics& g);
};
} // namespace kit
