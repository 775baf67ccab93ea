#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velmora
{
/**
    The editor's four fonts, built once from the font files compiled into the program.

    Reach it only through `juce::SharedResourcePointer<velmora::Fonts>`: the set lives while any
    pointer does. Every look holds one, so the set is built once and kept while any look lives;
    a user outside the looks takes a pointer for the length of a call. Copy the font you need and
    change the copy's height where another size is wanted; a copied font keeps its typeface.

    Each font is 14 pixels high. The Syne typefaces draw characters they lack with JUCE's default
    sans-serif (see `lnf::TypefaceWithFallback`); a font file that cannot be read gives JUCE's
    default sans-serif instead of a typeface that draws nothing.
*/
struct Fonts
{
    Fonts();

    /** A 14-pixel font of the typeface in a TrueType file's bytes; JUCE's default sans-serif
        when the bytes are not a font. With `withFallback`, characters the typeface lacks are
        drawn with JUCE's default sans-serif. */
    static juce::Font makeFont (const void* fontFileData, size_t numBytes, bool withFallback);

    /** JUCE's own default sans-serif typeface, resolved without asking any look. */
    static juce::Typeface::Ptr defaultSansSerifTypeface();

    juce::Font syneRegular;
    juce::Font syneMedium;
    juce::Font syneBold;
    juce::Font geistMonoRegular;
};
} // namespace velmora
