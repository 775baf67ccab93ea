#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace looksheet
{
/** Every look of the editor in every state, painted into one image for people to look at:
    buttons normal, over, down, on and disabled; labels; knobs at minimum, middle and maximum and
    disabled; table header, progress bars, popup menu items; and the generated artwork in a
    toolbar and the panel headings. Needs JUCE's message manager, not a display. */
juce::Image renderLookSheet();
} // namespace looksheet
