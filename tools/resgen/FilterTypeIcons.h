#pragma once

#include <juce_graphics/juce_graphics.h>

/** The filter-type icons: open curves in a box 38 units wide and 16 high (y grows downward). */
namespace resgen
{
/** High and flat on the left, an S-bend, low and flat on the right. */
juce::Path makeLowShelfIcon();

/** Low at both ends with a rounded peak in the middle. */
juce::Path makeBellIcon();

/** The low shelf mirrored: low on the left, high on the right. */
juce::Path makeHighShelfIcon();
} // namespace resgen
