#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace velmora::lnf
{
/**
    A typeface that draws every character its primary typeface has with that typeface, and every
    other character with a fallback typeface (JUCE's default sans-serif), instead of the primary's
    empty box.

    JUCE 7 has no font fallback of its own: a character missing from an embedded font draws as
    the font's ".notdef" box. Preset and plug-in names come from outside and may hold any
    character, so the editor's Syne typefaces are wrapped in this one.

    It keeps the primary's name, style and vertical metrics; glyph numbers are the characters
    themselves, as in JUCE's FreeType typefaces.
*/
class TypefaceWithFallback : public juce::Typeface
{
public:
    TypefaceWithFallback (juce::Typeface::Ptr primary, juce::Typeface::Ptr fallback);

    /** True when the primary typeface has a glyph of its own for the character. */
    bool primaryHasGlyph (juce::juce_wchar character);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;

private:
    juce::Typeface& typefaceFor (juce::juce_wchar character);

    juce::Typeface::Ptr primary, fallback;
    juce::Path missingGlyphOutline;
    // Any thread that measures or draws text may ask; the lock guards the cache.
    juce::CriticalSection coverageLock;
    std::map<juce::juce_wchar, bool> coverage;

    JUCE_DECLARE_NON_COPYABLE (TypefaceWithFallback)
};
} // namespace velmora::lnf
