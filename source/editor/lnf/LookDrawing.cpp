/*
 * Holds the small drawing helpers that the looks share. These are dimming for disabled components,
 * a clamped inset, the rounded stroke, fitting a path into an area, a unit chevron, the common
 * button body and loading a path from binary data.
 */
#include "source/editor/lnf/LookDrawing.h"

#include "source/editor/lnf/Colours.h"

namespace velmora::lnf::drawing
{
namespace
{
    constexpr float buttonCornerSize = 3.0f;
    constexpr float buttonOutlineInset = 0.25f;
    constexpr float buttonOutlineThickness = 0.5f;
} // namespace

juce::Colour dimmed (juce::Colour colour, const juce::Component& component)
{
    // A disabled component's colour keeps half its alpha: 0.8 becomes 0.4.
    return colour.withMultipliedAlpha (component.isEnabled() ? 1.0f : 0.5f);
}

juce::Rectangle<float> reducedClamped (juce::Rectangle<float> area, float amount)
{
    // The width and height stop at zero. A 10-pixel-wide area reduced by 6 starts 6 pixels in with
    // width 0.
    return { area.getX() + amount, area.getY() + amount, juce::jmax (0.0f, area.getWidth() - 2.0f * amount),
             juce::jmax (0.0f, area.getHeight() - 2.0f * amount) };
}

juce::PathStrokeType roundedStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::AffineTransform fittingTransform (const juce::Path& path, juce::Rectangle<float> area)
{
    // The path keeps its proportions and is centred in the area.
    return path.getTransformToScaleToFit (area, true, juce::Justification::centred);
}

juce::Path fitted (juce::Path path, juce::Rectangle<float> area)
{
    // An empty area yields an empty path, so a box clamped to nothing draws nothing instead of
    // scaling the path to zero.
    if (area.isEmpty())
        return {};

    path.applyTransform (fittingTransform (path, area));
    return path;
}

juce::Path rightChevron()
{
    juce::Path chevron;
    // The chevron points right inside a unit-high box half as wide as it is tall.
    chevron.startNewSubPath (0.0f, 0.0f);
    chevron.lineTo (0.5f, 0.5f);
    chevron.lineTo (0.0f, 1.0f);
    return chevron;
}

void drawButtonBody (juce::Graphics& g, const juce::Component& component)
{
    const auto bounds = component.getLocalBounds().toFloat();
    g.setColour (colours::control);
    g.fillRoundedRectangle (bounds, buttonCornerSize);
    g.setColour (colours::border);
    // The outline is inset by half its 0.5-pixel thickness, so the whole stroke stays inside the
    // bounds.
    g.drawRoundedRectangle (reducedClamped (bounds, buttonOutlineInset), buttonCornerSize, buttonOutlineThickness);
}

juce::Path loadPath (const void* data, int numBytes)
{
    juce::Path path;
    path.loadPathFromData (data, (size_t) numBytes);
    return path;
}
} // namespace velmora::lnf::drawing
