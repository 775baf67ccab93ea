#pragma once

#include <juce_graphics/juce_graphics.h>

/** Lettering drawn as paths from the editor's embedded fonts, so the editor fills shapes
    instead of laying out text. Each path starts at (0, 0). */
namespace resgen
{
/** A panel heading: the text in upper-case Syne Medium. */
juce::Path makeHeading (const juce::String& text);

/** The title's outer shape, 240 × 30 around the name: two rules that taper toward the ends,
    each finished with a small diamond beside the name. */
juce::Path makeTitleOuter();

/** The title's inner shape: the effect's name in spaced upper-case Syne Bold. */
juce::Path makeTitleInner();
} // namespace resgen
