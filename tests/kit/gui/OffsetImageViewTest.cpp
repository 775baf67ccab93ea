/*
 * Checks OffsetImageView::create, which gives a 100 by 30 image whose pixel (x, y) is the target's
 * pixel (x + offset.x, y + offset.y). Drawing into the view, reading from it and writing through
 * BitmapData therefore all reach the target. With the view's top left at (-10, -15) over a 60 by
 * 40 target, only target rows 0 to 14 lie under it. Drawing leaves the rest of the target
 * untouched, and a copy keeps the covered pixels while its others are transparent.
 */
#include <gtest/gtest.h>

#include "kit/gui/OffsetImageView.h"

namespace
{
const auto offsetViewGrey = juce::Colour (0xff404040);
const auto offsetViewRed = juce::Colour (0xffff0000);

/** A grey window's image with a view onto it whose top left lies above and left of the image. */
struct ViewOverAWindow
{
    juce::Image target { juce::Image::ARGB, 60, 40, false };
    juce::Point<int> offset { -10, -15 };
    juce::Image view;

    ViewOverAWindow()
    {
        target.clear (target.getBounds(), offsetViewGrey);
        view = kit::OffsetImageView::create (target, offset, 100, 30);
    }

    /** The view's pixels that lie inside the target, in the target's pixels. */
    juce::Rectangle<int> viewInTarget() const
    {
        // With offset (-10, -15) the view's bounds land at (-10, -15, 100, 30) in target pixels,
        // and their overlap with (0, 0, 60, 40) is (0, 0, 60, 15).
        return view.getBounds().translated (offset.x, offset.y).getIntersection (target.getBounds());
    }
};
} // namespace

TEST (OffsetImageView, DrawingTouchesTheTargetsShiftedPixelsOnly)
{
    ViewOverAWindow window;
    {
        juce::Graphics g (window.view);
        g.fillAll (offsetViewRed);
    }
    const auto inside = window.viewInTarget();
    ASSERT_EQ (inside, juce::Rectangle<int> (0, 0, 60, 15));
    for (int y = 0; y < window.target.getHeight(); ++y)
        for (int x = 0; x < window.target.getWidth(); ++x)
            ASSERT_EQ (window.target.getPixelAt (x, y), inside.contains (x, y) ? offsetViewRed : offsetViewGrey)
                << x << ", " << y;
}

TEST (OffsetImageView, PixelsAreTheTargetsAtTheOffset)
{
    ViewOverAWindow window;
    window.target.setPixelAt (5, 7, offsetViewRed);
    // View pixel (15, 22) plus the offset (-10, -15) is target pixel (5, 7).
    EXPECT_EQ (window.view.getPixelAt (15, 22), offsetViewRed);

    // Through a part of the view, as the editor copies rows.
    {
        // Part pixel (0, 0) is view (12, 20) and target (2, 5); part pixel (29, 4) is view (41,
        // 24) and target (31, 9).
        juce::Image::BitmapData part (window.view, 12, 20, 30, 5, juce::Image::BitmapData::writeOnly);
        part.setPixelColour (0, 0, juce::Colours::blue);
        part.setPixelColour (29, 4, juce::Colours::green);
    }
    EXPECT_EQ (window.target.getPixelAt (2, 5), juce::Colours::blue);
    EXPECT_EQ (window.target.getPixelAt (31, 9), juce::Colours::green);
}

TEST (OffsetImageView, ACopyHoldsThePixelsInsideTheTargetAndClearOnesElsewhere)
{
    ViewOverAWindow window;
    // The copy is taken before the target turns red, so it must still show grey: it does not share
    // the target's pixels.
    const auto copy = window.view.createCopy();
    window.target.clear (window.target.getBounds(), offsetViewRed);

    EXPECT_EQ (copy.getBounds(), window.view.getBounds());
    // View (10, 15) and (69, 29) are target (0, 0) and (59, 14), the corners of the covered part;
    // (9, 15), (70, 20) and (50, 14) fall just left of, right of and above the target.
    EXPECT_EQ (copy.getPixelAt (10, 15), offsetViewGrey);
    EXPECT_EQ (copy.getPixelAt (69, 29), offsetViewGrey);
    EXPECT_EQ (copy.getPixelAt (9, 15).getAlpha(), 0);
    EXPECT_EQ (copy.getPixelAt (70, 20).getAlpha(), 0);
    EXPECT_EQ (copy.getPixelAt (50, 14).getAlpha(), 0);
}
