/*
 * Picks the primary or the fallback typeface character by character and combines their
 * measurements. The constructor records the primary's outline for a character no font has, and a
 * character whose outline equals it counts as missing. Each answer is cached per character under a
 * lock. Glyph positions are gathered run by run, each run measured by its own typeface and shifted
 * by the width of the runs before it.
 */
#include "source/editor/lnf/TypefaceWithFallback.h"

namespace velmora::lnf
{
namespace
{
    // A noncharacter: no font maps it, so it yields the primary's ".notdef" outline.
    constexpr juce::juce_wchar certainlyMissingCharacter = 0xffff;
} // namespace

TypefaceWithFallback::TypefaceWithFallback (juce::Typeface::Ptr primaryTypeface, juce::Typeface::Ptr fallbackTypeface)
    : juce::Typeface (primaryTypeface->getName(), primaryTypeface->getStyle())
    , primary (std::move (primaryTypeface))
    , fallback (std::move (fallbackTypeface))
{
    // This has to happen before any coverage check, since every check compares outlines against
    // this one.
    primary->getOutlineForGlyph ((int) certainlyMissingCharacter, missingGlyphOutline);
}

bool TypefaceWithFallback::primaryHasGlyph (juce::juce_wchar character)
{
    const juce::ScopedLock lock (coverageLock);

    if (auto known = coverage.find (character); known != coverage.end())
        return known->second;

    juce::Path outline;
    primary->getOutlineForGlyph ((int) character, outline);
    // Without a fallback every character stays with the primary, so typefaceFor never dereferences
    // a null fallback.
    const auto hasGlyph = fallback == nullptr || outline != missingGlyphOutline;
    coverage.emplace (character, hasGlyph);
    return hasGlyph;
}

juce::Typeface& TypefaceWithFallback::typefaceFor (juce::juce_wchar character)
{
    return primaryHasGlyph (character) ? *primary : *fallback;
}

float TypefaceWithFallback::getAscent() const
{
    return primary->getAscent();
}
float TypefaceWithFallback::getDescent() const
{
    return primary->getDescent();
}
float TypefaceWithFallback::getHeightToPointsFactor() const
{
    return primary->getHeightToPointsFactor();
}

float TypefaceWithFallback::getStringWidth (const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> xOffsets;
    getGlyphPositions (text, glyphs, xOffsets);
    // For empty text only the leading 0 is there, so the width is 0.
    return xOffsets.getLast();
}

void TypefaceWithFallback::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                              juce::Array<float>& xOffsets)
{
    // Runs of characters of one typeface keep that typeface's own spacing (and kerning).
    xOffsets.add (0.0f);
    auto x = 0.0f;

    for (auto position = text.getCharPointer(); ! position.isEmpty();)
    {
        auto& typeface = typefaceFor (*position);
        juce::String run;

        while (! position.isEmpty() && &typefaceFor (*position) == &typeface)
            run += position.getAndAdvance();

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        typeface.getGlyphPositions (run, runGlyphs, runOffsets);

        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            glyphs.add (runGlyphs[i]);
            // For example, primary "ab" with offsets 0, 5, 10 followed by fallback "é" with 0, 6
            // gives 0, 5, 10, 16.
            xOffsets.add (x + runOffsets[i + 1]);
        }

        x += runOffsets.getLast();
    }
}

bool TypefaceWithFallback::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // The glyph number is taken as the character, so the outline comes from the same typeface that
    // measured it.
    return typefaceFor ((juce::juce_wchar) glyphNumber).getOutlineForGlyph (glyphNumber, path);
}
} // namespace velmora::lnf
