#pragma once

#include <juce_graphics/juce_graphics.h>

/** The 120 × 120 colour discs that fill the value arcs of the saturation knobs. Angles run
    clockwise from 12 o'clock; the knobs sweep from 1.2π (lower left) to 2.8π (lower right). */
namespace resgen
{
/** Yellow at the start angle, orange at the top, pink at the end angle. */
juce::Image makeWarmDisc();

/** Green at the start angle, blue at the top, purple at the end angle. */
juce::Image makeCoolDisc();

/** The whole hue circle clockwise from green at the top: yellow, orange, red, pink, purple,
    violet, blue, cyan. */
juce::Image makeRainbowDisc();
} // namespace resgen
