/*
 * Checks DirectPixelsRenderer, a low-level graphics context built over an image, an offset and a
 * repaint area and wrapped in juce::Graphics. Its static findTarget reads the current state of a
 * Graphics and returns the image, the integer offset of component pixels inside it, and the clip
 * in component pixels. It does so only when each component pixel maps onto one image pixel.
 * Scaling, rotation, part-pixel moves, path clips, an empty clip and JUCE's own renderer give no
 * target, and restoring a saved state brings the target back.
 */
#include <gtest/gtest.h>

#include "kit/gui/DirectPixelsRenderer.h"

#include <functional>
#include <vector>

namespace
{
/** A window's image and the clip of its repaint, two rectangles in the image's pixels. */
struct WindowImage
{
    juce::Image image { juce::Image::ARGB, 200, 120, true };
    juce::RectangleList<int> repaintArea;

    WindowImage()
    {
        repaintArea.add ({ 10, 0, 80, 40 });
        repaintArea.add ({ 50, 70, 120, 30 });
    }
};

/** The list's rectangles in order, for comparing lists. */
std::vector<juce::Rectangle<int>> rectanglesOf (const juce::RectangleList<int>& list)
{
    return { list.begin(), list.end() };
}
} // namespace

TEST (DirectPixelsRenderer, FindsTheImageOffsetAndClipOfItsOwnContext)
{
    WindowImage window;
    // The renderer starts with its origin at (4, -30) in the image.
    kit::DirectPixelsRenderer renderer (window.image, { 4, -30 }, window.repaintArea);
    juce::Graphics g (renderer);
    // A component at (20, 35) inside the window, as its parent's paint places it.
    g.setOrigin ({ 20, 35 });
    // In image pixels this excluded rectangle is (10, 0, 10, 10), the one subtracted below once
    // the offset (24, 5) is added.
    g.excludeClipRegion ({ -14, -5, 10, 10 });

    const auto target = kit::DirectPixelsRenderer::findTarget (g);
    ASSERT_TRUE (target.has_value());
    EXPECT_TRUE (target->image == window.image);
    EXPECT_EQ (target->offset, juce::Point<int> (24, 5));

    auto expectedClip = window.repaintArea;
    expectedClip.subtract (juce::Rectangle<int> { 10, 0, 10, 10 });
    // The clip comes back in component pixels, so the image-space clip is shifted back by the
    // offset.
    expectedClip.offsetAll (-24, -5);
    EXPECT_EQ (rectanglesOf (target->clip), rectanglesOf (expectedClip));
}

TEST (DirectPixelsRenderer, FindsNothingWhereImagePixelsAreNotComponentPixels)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&)> change;
    };
    const Case cases[] = {
        { "scaled", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); } },
        { "rotated", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (0.5f)); } },
        { "moved by part of a pixel",
          [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); } },
        { "clipped by a path",
          [] (juce::Graphics& g)
          {
              juce::Path disc;
              disc.addEllipse (10.0f, 10.0f, 50.0f, 50.0f);
              g.reduceClipRegion (disc);
          } },
        { "clipped to nothing", [] (juce::Graphics& g) { g.reduceClipRegion (300, 300, 5, 5); } },
    };
    for (const auto& c : cases)
    {
        WindowImage window;
        // Each case starts from a fresh window and a renderer with zero offset, so only its own
        // change can make findTarget fail.
        kit::DirectPixelsRenderer renderer (window.image, {}, window.repaintArea);
        juce::Graphics g (renderer);
        c.change (g);
        EXPECT_FALSE (kit::DirectPixelsRenderer::findTarget (g).has_value()) << c.name;
    }

    WindowImage window;
    // A Graphics drawing straight into the image through JUCE's own context must not be taken for
    // this renderer.
    juce::Graphics plain (window.image);
    EXPECT_FALSE (kit::DirectPixelsRenderer::findTarget (plain).has_value()) << "JUCE's own renderer";
}

TEST (DirectPixelsRenderer, FindsItsTargetAgainOnceAStateIsRestored)
{
    WindowImage window;
    kit::DirectPixelsRenderer renderer (window.image, {}, window.repaintArea);
    juce::Graphics g (renderer);
    {
        // The scale lasts only inside this scope; restoring the state must bring back the full
        // repaint area as the clip.
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.5f));
        EXPECT_FALSE (kit::DirectPixelsRenderer::findTarget (g).has_value());
    }
    const auto target = kit::DirectPixelsRenderer::findTarget (g);
    ASSERT_TRUE (target.has_value());
    EXPECT_EQ (rectanglesOf (target->clip), rectanglesOf (window.repaintArea));
}
