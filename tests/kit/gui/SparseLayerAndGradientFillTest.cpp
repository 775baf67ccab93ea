#include <gtest/gtest.h>

#include "kit/gui/SparseLayer.h"
#include "kit/gui/VerticalGradientFill.h"
#include "support/PixelDifference.h"

namespace
{
/** A picture to draw onto: a horizontal ramp of opaque colours, so every blend shows. */
juce::Image rampPicture (juce::Image::PixelFormat format)
{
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
    g.drawLine (33.3f, 0.0f, 33.3f, 90.0f, 1.0f);
    g.drawLine (0.0f, 45.6f, 160.0f, 45.6f, 1.0f);
    juce::Path curve;
    curve.startNewSubPath (0.0f, 70.0f);
    curve.cubicTo (50.0f, 10.0f, 100.0f, 90.0f, 160.0f, 20.0f);
    for (int i = 0; i < 6; ++i)
    {
        g.setColour (juce::Colour (0xff5e17eb).withAlpha (1.0f / (float) ((i + 1) * (i + 1))));
        g.strokePath (curve, juce::PathStrokeType ((float) (i + 2)));
    }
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
        const auto x = (float) i * 0.83f;
        shape.cubicTo (x + 0.2f, 30.0f + (float) ((i * 37) % 41), x + 0.5f, 25.0f + (float) ((i * 13) % 29), x + 0.83f,
                       40.0f + (float) ((i * 7) % 17));
    }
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
    EXPECT_EQ (kelvane::test::countDifferingPixels (before, picture), 0) << "no image";

    // A layer without alpha covers everything it spans.
    juce::Image opaque (juce::Image::RGB, 20, 10, false);
    opaque.clear (opaque.getBounds(), juce::Colours::white);
    layer.setImage (opaque);
    layer.blendOnto (picture, picture.getBounds());
    EXPECT_EQ (picture.getPixelAt (19, 9), juce::Colours::white);
    EXPECT_EQ (picture.getPixelAt (20, 9), before.getPixelAt (20, 9));
}

TEST (VerticalGradientFill, FillsTheSamePixelsAsJucesRenderer)
{
    const auto shape = jaggedShape();
    const juce::ColourGradient gradients[] = {
        juce::ColourGradient::vertical (juce::Colour (0xff323036), 37.5f, juce::Colour (0xff19181b), 90.0f),
        juce::ColourGradient::vertical (juce::Colour (0xff5e17eb), 25.0f, juce::Colour (0x805e17eb), 90.0f),
        juce::ColourGradient::vertical (juce::Colour (0x66008080), -12.0f, juce::Colour (0x6600008b), 60.0f),
    };
    for (const auto& c : drawCases)
        for (const auto& gradient : gradients)
        {
            auto expected = rampPicture (c.format);
            {
                juce::Graphics g (expected);
                g.reduceClipRegion (c.area);
                g.setGradientFill (gradient);
                g.fillPath (shape);
            }
            auto actual = rampPicture (c.format);
            ASSERT_TRUE (kit::fillPathWithVerticalGradient (actual, c.area, shape, gradient));
            EXPECT_EQ (kelvane::test::countDifferingPixels (expected, actual), 0)
                << c.name << ", " << gradient.getColour (0).toDisplayString (true);
        }
}

TEST (VerticalGradientFill, LeavesOtherGradientsToTheCaller)
{
    auto picture = rampPicture (juce::Image::RGB);
    const auto before = picture.createCopy();
    const auto red = juce::Colours::red;
    const auto blue = juce::Colours::blue;
    EXPECT_FALSE (kit::fillPathWithVerticalGradient (picture, picture.getBounds(), jaggedShape(),
                                                     juce::ColourGradient (red, 80.0f, 45.0f, blue, 0.0f, 0.0f, true)));
    EXPECT_FALSE (
        kit::fillPathWithVerticalGradient (picture, picture.getBounds(), jaggedShape(),
                                           juce::ColourGradient (red, 0.0f, 0.0f, blue, 160.0f, 90.0f, false)));
    EXPECT_EQ (kelvane::test::countDifferingPixels (before, picture), 0);
}
