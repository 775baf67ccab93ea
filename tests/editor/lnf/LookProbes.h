#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Painting looks into images and reading pixels back, away from glyphs where possible. */
namespace kelvane::test::looks
{
/** The component painted on its own into an ARGB image of its size, filled with the background
    first (transparent by default). Text ink is probed over an opaque background, where a
    glyph's edge pixels cannot pass for ink. */
juce::Image paint (juce::Component& component, juce::Colour background = {});

/** What a button paints in the given mouse state through its own look, over the background,
    magnified by the scale (a thin line then covers whole pixels). */
juce::Image paintButton (juce::Button& button, bool over, bool down, juce::Colour background = {}, int scale = 1);

/** The pixel, unpremultiplied. */
juce::Colour pixelAt (const juce::Image& image, int x, int y);

/** The pixel with the largest sum of channels inside the area (the ink of text or a line). */
juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area);

/** The colour `top` drawn over opaque `bottom`. */
juce::Colour over (juce::Colour top, juce::Colour bottom);

/** Each channel, alpha included, within the tolerance. */
::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance);

/** How many horizontal bands of rows hold ink (pixels more than a quarter opaque): the number of
    lines of text painted on a transparent image. */
int countInkBands (const juce::Image& image);

/** True when the pixel differs from the colour by more than the tolerance in some channel. */
bool inked (const juce::Image& image, int x, int y, juce::Colour background, int tolerance = 24);
} // namespace kelvane::test::looks
