/*
 * Builds the filter-type icons as open paths, with y 0 as the high level and 16 as the low. The
 * high shelf reuses the low shelf's curve, mirrored, rather than drawing its own.
 */
#include "resgen/FilterTypeIcons.h"

namespace resgen
{
namespace
{
    constexpr float width = 38.0f;
    constexpr float high = 0.0f;
    constexpr float low = 16.0f;
} // namespace

juce::Path makeLowShelfIcon()
{
    juce::Path icon;
    icon.startNewSubPath (0.0f, high);
    icon.lineTo (11.0f, high);
    icon.cubicTo (17.0f, high, 21.0f, low, 27.0f, low);
    icon.lineTo (width, low);
    return icon;
}

juce::Path makeBellIcon()
{
    juce::Path icon;
    icon.startNewSubPath (0.0f, low);
    icon.lineTo (7.0f, low);
    icon.cubicTo (13.0f, low, 14.0f, high, 19.0f, high);
    icon.cubicTo (24.0f, high, 25.0f, low, 31.0f, low);
    icon.lineTo (width, low);
    return icon;
}

juce::Path makeHighShelfIcon()
{
    auto icon = makeLowShelfIcon();
    // Flipping x and then shifting by the width maps each x to 38 − x, so the mirrored curve stays
    // inside the same 0..38 box.
    icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (width, 0.0f));
    return icon;
}
} // namespace resgen
