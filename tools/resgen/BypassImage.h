#pragma once

#include <juce_graphics/juce_graphics.h>

namespace resgen
{
/** The effect's on/off switch: a glowing power symbol in the accent colour on a transparent
    92 × 68 image, twice the 46 × 34 button, which the button scales down to fit. */
juce::Image makeBypassImage();
} // namespace resgen
