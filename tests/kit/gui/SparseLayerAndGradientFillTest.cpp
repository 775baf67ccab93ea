/*
 * Compares kit's drawing helpers pixel by pixel with JUCE's own renderer. SparseLayer must blend a
 * mostly transparent layer onto a picture exactly as drawImageAt does inside a clip area;
 * PathCoverage must make the same edge-table callbacks in the same order as juce::EdgeTable;
 * PathFill must paint the same pixels as Graphics::fillPath for the fills it accepts and return
 * false, leaving the picture alone, for the rest. Every target starts as the same opaque
 * horizontal ramp so any blending difference changes a pixel, and the cases cover RGB and ARGB
 * targets with whole, partial and overreaching areas.
 */
#include <gtest/gtest.h>

#include "kit/gui/PathFill.h"
#include "kit/gui/SparseLayer.h"
#include "support/PixelDifference.h"

namespace
{
/** A picture to draw onto: a horizontal ramp of opaque colours, so every blend shows. */
juce::Image rampPicture (juce::Image::PixelFormat format)
{
    // Created cleared to transparent, then fillAll covers every pixel with the opaque ramp.
    juce::Image picture (format, 160, 90, true);
    juce::Graphics g (picture);
    g.setGradientFill (
        juce::ColourGradient::horizontal (juce::Colour (0xff203040), 0.0f, juce::Colour (0xffc0a080), 160.0f));
    g.fillAll();
    return picture;
}

/** A mostly transparent layer: faint and solid thin lines, a glowing stroke, a half-clear blot. */
juce::Image sparseLayerPicture()
{
    juce::Image layer (juce::Image::ARGB, 160, 90, true);
    juce::Graphics g (layer);
    g.setColour (juce::Colour (0x337089b2));
    // Lines at 33.3 and 45.6 fall between pixel centres, so they produce partial coverage rather
    // than whole pixels.
    g.drawLine (33.3f, 0.0f, 33.3f, 90.0f, 1.0f);
    g.drawLine (0.0f, 45.6f, 160.0f, 45.6f, 1.0f);
    juce::Path curve;
    curve.startNewSubPath (0.0f, 70.0f);
    curve.cubicTo (50.0f, 10.0f, 100.0f, 90.0f, 160.0f, 20.0f);
    for (int i = 0; i < 6; ++i)
    {
        // Alpha falls as 1/(i+1)²: 1, 1/4, 1/9 and so on down to 1/36 while the stroke widens from
        // 2 to 7, so the widest strokes are the faintest.
        g.setColour (juce::Colour (0xff5e17eb).withAlpha (1.0f / (float) ((i + 1) * (i + 1))));
        g.strokePath (curve, juce::PathStrokeType ((float) (i + 2)));
    }
    // About half alpha, so the blot blends with whatever lies under it.
    g.setColour (juce::Colour (0x80ff0000));
    g.fillEllipse (120.0f, 60.0f, 25.0f, 18.0f);
    return layer;
}

/** A jagged outline closed along the bottom, like a spectrum's. */
juce::Path jaggedShape()
{
    juce::Path shape;
    shape.startNewSubPath (-3.0f, 60.0f);
    for (int i = 0; i < 200; ++i)
    {
        // 200 segments of 0.83 each run from -3 to 166, past both sides of the 160-wide picture;
        // the modulo terms give irregular heights, for example the first control point's y ranges
        // from 30 to 70.
        const auto x = (float) i * 0.83f;
        shape.cubicTo (x + 0.2f, 30.0f + (float) ((i * 37) % 41), x + 0.5f, 25.0f + (float) ((i * 13) % 29), x + 0.83f,
                       40.0f + (float) ((i * 7) % 17));
    }
    // Closing along y = 90 turns the jagged top edge into a filled region down to the bottom.
    shape.lineTo (160.0f, 90.0f);
    shape.lineTo (0.0f, 90.0f);
    shape.closeSubPath();
    return shape;
}

struct DrawCase
{
    const char* name;
    juce::Image::PixelFormat format;
    juce::Rectangle<int> area;
};

// The last case starts at 90,50 and spans 200 by 200, reaching past the 160 by 90 picture, so
// clipping to the picture is exercised.
const DrawCase drawCases[] = {
    { "RGB, whole picture", juce::Image::RGB, { 0, 0, 160, 90 } },
    { "ARGB, whole picture", juce::Image::ARGB, { 0, 0, 160, 90 } },
    { "RGB, part", juce::Image::RGB, { 20, 30, 100, 41 } },
    { "ARGB, part reaching past the edge", juce::Image::ARGB, { 90, 50, 200, 200 } },
};
} // namespace

TEST (SparseLayer, BlendsTheSamePixelsAsDrawingTheWholeLayer)
{
    kit::SparseLayer layer;
    layer.setImage (sparseLayerPicture());
    for (const auto& c : drawCases)
    {
        auto expected = rampPicture (c.format);
        {
            juce::Graphics g (expected);
            // The reference draws the whole layer at the origin, clipped to the case's area.
            g.reduceClipRegion (c.area);
            g.drawImageAt (layer.getImage(), 0, 0);
        }
        auto actual = rampPicture (c.format);
        layer.blendOnto (actual, c.area);
        EXPECT_EQ (kelvane::test::countDifferingPixels (expected, actual), 0) << c.name;
    }
}

TEST (SparseLayer, EmptyOrOpaqueLayers)
{
    kit::SparseLayer layer;
    auto picture = rampPicture (juce::Image::RGB);
    const auto before = picture.createCopy();
    layer.blendOnto (picture, picture.getBounds());
    // With no image set, blending changes nothing.
    EXPECT_EQ (kelvane::test::countDifferingPixels (before, picture), 0) << "no image";

    // A layer without alpha covers everything it spans.
    juce::Image opaque (juce::Image::RGB, 20, 10, false);
    opaque.clear (opaque.getBounds(), juce::Colours::white);
    layer.setImage (opaque);
    // The white 20 by 10 image covers exactly its own span from the origin: pixel 19,9 turns white
    // and 20,9 keeps the ramp.
    layer.blendOnto (picture, picture.getBounds());
    EXPECT_EQ (picture.getPixelAt (19, 9), juce::Colours::white);
    EXPECT_EQ (picture.getPixelAt (20, 9), before.getPixelAt (20, 9));
}

namespace
{
/** Every call JUCE's table walk makes, in order. */
struct CoverageRecorder
{
    // Calls are recorded as kind, x, width and level; single pixels get width 1, and the Full
    // variants are stored with level 255, so a full call and a partial call at 255 compare equal.
    void setEdgeTableYPos (int y) { calls.push_back ({ 'y', y, 0, 0 }); }
    void handleEdgeTablePixel (int x, int level) { calls.push_back ({ 'p', x, 1, level }); }
    void handleEdgeTablePixelFull (int x) { calls.push_back ({ 'p', x, 1, 255 }); }
    void handleEdgeTableLine (int x, int width, int level) { calls.push_back ({ 'l', x, width, level }); }
    void handleEdgeTableLineFull (int x, int width) { calls.push_back ({ 'l', x, width, 255 }); }

    struct Call
    {
        char kind;
        int x, width, level;
        bool operator== (const Call& other) const
        {
            return kind == other.kind && x == other.x && width == other.width && level == other.level;
        }
    };
    std::vector<Call> calls;
};

/** A star whose points overlap its middle: filled whole with non-zero winding, with a hole
    with even-odd. */
juce::Path overlappingStar (bool nonZero)
{
    juce::Path star;
    // Seven points reaching from radius 10 to 60 plus an overlapping ellipse, so the winding rule
    // decides which overlaps are filled.
    star.addStar ({ 80.0f, 45.0f }, 7, 10.0f, 60.0f, 0.3f);
    star.addEllipse (50.3f, 20.7f, 60.0f, 50.0f);
    star.setUsingNonZeroWinding (nonZero);
    return star;
}

/** Nearly flat edges that cross many pixels in one row, and steep ones drawn right to left. */
juce::Path shallowAndSteepShape()
{
    juce::Path shape;
    // The first edge crosses about 146 columns while dropping under 3 rows, right to left; the
    // 70.1 to 71.3 edges span over 80 rows while moving about a pixel.
    shape.startNewSubPath (150.0f, 10.2f);
    shape.lineTo (3.7f, 12.9f);
    shape.lineTo (70.1f, 88.0f);
    shape.lineTo (71.3f, 4.0f);
    shape.lineTo (158.9f, 60.6f);
    shape.closeSubPath();
    return shape;
}

struct CoverageCase
{
    const char* name;
    juce::Path path;
    juce::AffineTransform transform;
    juce::Rectangle<int> area;
};

std::vector<CoverageCase> coverageCases()
{
    const juce::Rectangle<int> whole { 0, 0, 160, 90 };
    return {
        { "spectrum-like outline", jaggedShape(), {}, whole },
        { "outline, part of the rows and columns", jaggedShape(), {}, { 20, 30, 100, 41 } },
        { "outline, area past the edges", jaggedShape(), {}, { -10, -20, 200, 200 } },
        { "outline moved by a component's origin", jaggedShape(), juce::AffineTransform::translation (37.0f, -11.0f),
          whole },
        { "outline scaled and turned", jaggedShape(), juce::AffineTransform::rotation (0.3f).scaled (0.7f, 1.3f),
          whole },
        { "overlapping star, non-zero", overlappingStar (true), {}, whole },
        { "overlapping star, even-odd", overlappingStar (false), {}, whole },
        { "shallow and steep edges", shallowAndSteepShape(), {}, whole },
        { "empty path", juce::Path(), {}, whole },
    };
}
} // namespace

TEST (PathCoverage, WalksTheSameLevelsAsJucesEdgeTable)
{
    kit::PathCoverage coverage;
    for (const auto& c : coverageCases())
    {
        // The reference table is built from the same area, path and transform as the object under
        // test.
        const juce::EdgeTable table (c.area, c.path, c.transform);
        CoverageRecorder expected;
        table.iterate (expected);

        // One object built again and again, as a view does every tick.
        coverage.build (c.area, c.path, c.transform);
        CoverageRecorder actual;
        coverage.iterate (actual);

        // Requiring at least 100 calls for each non-empty path keeps the comparison from passing
        // on a nearly empty walk; only the empty path may give none.
        EXPECT_GE (expected.calls.size(), c.path.isEmpty() ? 0u : 100u) << c.name;
        // The whole call sequence must match, order included, not just the final pixels.
        EXPECT_TRUE (expected.calls == actual.calls) << c.name;
    }
}

namespace
{
/** The fills a spectrum uses, and the ones around them: translucent, opaque, plain. */
std::vector<std::pair<const char*, juce::FillType>> pathFills()
{
    // Centred at 80,70 and reaching 160,20, with an extra stop halfway.
    auto radial =
        juce::ColourGradient (juce::Colour (0xffe8c547), 80.0f, 70.0f, juce::Colour (0xffd85bc9), 160.0f, 20.0f, true);
    radial.addColour (0.5, juce::Colour (0xffe87a3a));
    auto translucentRadial = radial;
    // Scaling every stop's opacity by 0.6 turns the opaque radial gradient into a translucent one.
    translucentRadial.multiplyOpacity (0.6f);
    return {
        { "vertical, opaque",
          juce::ColourGradient::vertical (juce::Colour (0xff323036), 37.5f, juce::Colour (0xff19181b), 90.0f) },
        { "vertical, to half alpha",
          juce::ColourGradient::vertical (juce::Colour (0xff5e17eb), 25.0f, juce::Colour (0x805e17eb), 90.0f) },
        { "vertical, translucent, starting above",
          juce::ColourGradient::vertical (juce::Colour (0x66008080), -12.0f, juce::Colour (0x6600008b), 60.0f) },
        { "radial, opaque", radial },
        { "radial, translucent", translucentRadial },
        { "colour, opaque", juce::Colour (0xff29272c) },
        { "colour, translucent", juce::Colour (0x80ff8000) },
    };
}
} // namespace

TEST (PathFill, FillsTheSamePixelsAsJucesRenderer)
{
    const auto shape = jaggedShape();
    // The identity and a plain translation, both of which fillPath must accept.
    const juce::AffineTransform transforms[] = { {}, juce::AffineTransform::translation (13.0f, -7.0f) };
    kit::PathFill pathFill;
    for (const auto& c : drawCases)
        for (const auto& [fillName, fill] : pathFills())
            for (const auto& transform : transforms)
            {
                auto expected = rampPicture (c.format);
                {
                    juce::Graphics g (expected);
                    g.reduceClipRegion (c.area);
                    g.addTransform (transform);
                    g.setFillType (fill);
                    g.fillPath (shape);
                }
                auto actual = rampPicture (c.format);
                // ASSERT stops the test at the first refusal, since a refused fill leaves nothing
                // to compare.
                ASSERT_TRUE (pathFill.fillPath (actual, c.area, shape, fill, transform));
                // The translation's x, 0 or 13, tells the two transforms apart in the failure
                // message.
                EXPECT_EQ (kelvane::test::countDifferingPixels (expected, actual), 0)
                    << c.name << ", " << fillName << ", moved " << transform.getTranslationX();
            }
}

TEST (PathFill, LeavesOtherFillsToTheCaller)
{
    auto picture = rampPicture (juce::Image::RGB);
    const auto before = picture.createCopy();
    const auto red = juce::Colours::red;
    const auto blue = juce::Colours::blue;
    const auto vertical = juce::ColourGradient::vertical (red, 0.0f, blue, 90.0f);
    juce::FillType tiled (rampPicture (juce::Image::RGB), {});
    struct Refused
    {
        const char* name;
        juce::FillType fill;
        juce::AffineTransform transform;
    };
    // Each of these must be refused: a linear gradient that is not vertical, an image fill, a
    // gradient under a scale and a radial gradient under a rotation.
    const Refused refused[] = {
        { "slanted linear gradient", juce::ColourGradient (red, 0.0f, 0.0f, blue, 160.0f, 90.0f, false), {} },
        { "tiled image", tiled, {} },
        { "gradient through a scale", vertical, juce::AffineTransform::scale (2.0f) },
        { "radial gradient through a rotation", juce::ColourGradient (red, 80.0f, 45.0f, blue, 0.0f, 0.0f, true),
          juce::AffineTransform::rotation (0.5f) },
    };
    kit::PathFill pathFill;
    for (const auto& r : refused)
        EXPECT_FALSE (pathFill.fillPath (picture, picture.getBounds(), jaggedShape(), r.fill, r.transform)) << r.name;
    // None of the refused calls may have drawn anything.
    EXPECT_EQ (kelvane::test::countDifferingPixels (before, picture), 0);
}
