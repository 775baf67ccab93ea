/*
 * Turns text into outlines using the embedded fonts at a fixed 14-unit height, and builds the
 * title's decorative rules and diamonds from plain polygons. lettering lays out one line of
 * glyphs, spreads them apart, merges them into one path and shifts that path so its bounds start
 * at (0, 0).
 */
#include "resgen/TextArtwork.h"

#include "source/editor/lnf/Fonts.h"

#include <EditorResources.h>

namespace resgen
{
namespace
{
    constexpr float letteringHeight = 14.0f;

    juce::Font embeddedFont (const char* data, int size)
    {
        return velmora::Fonts::makeFont (data, (size_t) size, false).withHeight (letteringHeight);
    }

    /** The text's outline with `tracking` extra units after each letter, moved to (0, 0). */
    juce::Path lettering (const juce::Font& font, const juce::String& text, float tracking)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);

        // Glyph i moves right by i × tracking, so the gaps grow evenly and the first glyph stays
        // put. With a tracking of 1.6 and seven letters, the last glyph moves 9.6 units.
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            glyphs.getGlyph (i).moveBy ((float) i * tracking, 0.0f);

        juce::Path path;
        glyphs.createPath (path);
        const auto bounds = path.getBounds();
        // Puts the outline's bounding-box corner at the origin, whatever baseline the layout used.
        path.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY()));
        return path;
    }

    void addTaperedRule (juce::Path& shape, float thinEnd, float thickEnd, float centreY)
    {
        // Draws a triangle from a point at thinEnd to a 1-unit-tall edge at thickEnd, so the rule
        // tapers to nothing at thinEnd.
        constexpr float halfThickness = 0.5f;
        shape.startNewSubPath (thinEnd, centreY);
        shape.lineTo (thickEnd, centreY - halfThickness);
        shape.lineTo (thickEnd, centreY + halfThickness);
        shape.closeSubPath();
    }

    void addDiamond (juce::Path& shape, float centreX, float centreY)
    {
        constexpr float halfSize = 2.0f;
        shape.addQuadrilateral (centreX - halfSize, centreY, centreX, centreY - halfSize, centreX + halfSize, centreY,
                                centreX, centreY + halfSize);
    }
} // namespace

juce::Path makeHeading (const juce::String& text)
{
    return lettering (embeddedFont (EditorResources::SyneMedium_ttf, EditorResources::SyneMedium_ttfSize),
                      text.toUpperCase(), 0.0f);
}

juce::Path makeTitleOuter()
{
    // 240 wide with the name's 80-unit box in the middle; the editor centres it vertically.
    constexpr float width = 240.0f;
    constexpr float centreY = 15.0f;
    constexpr float nameLeft = 80.0f;
    constexpr float gap = 9.0f;

    juce::Path shape;
    // The left rule runs from 0 to 68, which is 3 short of the diamond centred at 71; the
    // diamond's half-size of 2 leaves a 1-unit gap. The right side mirrors this, running from 240
    // down to 172 with a diamond at 169.
    addTaperedRule (shape, 0.0f, nameLeft - gap - 3.0f, centreY);
    addDiamond (shape, nameLeft - gap, centreY);
    addTaperedRule (shape, width, width - nameLeft + gap + 3.0f, centreY);
    addDiamond (shape, width - nameLeft + gap, centreY);
    return shape;
}

juce::Path makeTitleInner()
{
    return lettering (embeddedFont (EditorResources::SyneBold_ttf, EditorResources::SyneBold_ttfSize), "KELVANE", 1.6f);
}
} // namespace resgen
