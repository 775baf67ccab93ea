/*
 * Renders a component or a button into an image through its own look, then reads pixels back for
 * the look tests. paint and paintButton produce the images, and brightestIn, countInkBands and
 * inked inspect them. inked reuses coloursNear's per-channel tolerance, so ink means any channel
 * far from the background.
 */
#include "editor/lnf/LookProbes.h"

namespace kelvane::test::looks
{
juce::Image paint (juce::Component& component, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, false);
    return image;
}

juce::Image paintButton (juce::Button& button, bool over, bool down, juce::Colour background, int scale)
{
    juce::Image image (juce::Image::ARGB, button.getWidth() * scale, button.getHeight() * scale, true);
    juce::Graphics g (image);
    g.fillAll (background);
    // The transform is added after the fill, so the background covers the whole scaled image; at
    // scale 3 a one-unit line covers three pixel rows.
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    auto& look = button.getLookAndFeel();

    // A toggle draws its tick and text in one call, so no background or text pass follows for it.
    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&button))
    {
        look.drawToggleButton (g, *toggle, over, down);
        return image;
    }

    look.drawButtonBackground (g, button, {}, over, down);

    if (auto* textButton = dynamic_cast<juce::TextButton*> (&button))
        look.drawButtonText (g, *textButton, over, down);

    return image;
}

juce::Colour pixelAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour brightest;
    // Starting below zero means even a black pixel (sum 0) is taken, so only an empty area returns
    // the default colour.
    auto bestSum = -1;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto sum = c.getRed() + c.getGreen() + c.getBlue();

            if (sum > bestSum)
            {
                bestSum = sum;
                brightest = c;
            }
        }

    return brightest;
}

juce::Colour over (juce::Colour top, juce::Colour bottom)
{
    // overlaidWith treats its receiver as the lower colour, hence the swapped order.
    return bottom.overlaidWith (top);
}

::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // With tolerance 24, 100 against 124 passes and 100 against 125 fails.
    const auto differs = [tolerance] (int a, int b) { return std::abs (a - b) > tolerance; };

    if (differs (actual.getAlpha(), expected.getAlpha()) || differs (actual.getRed(), expected.getRed()) ||
        differs (actual.getGreen(), expected.getGreen()) || differs (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not within "
                                             << tolerance << " of " << expected.toDisplayString (true);

    return ::testing::AssertionSuccess();
}

int countInkBands (const juce::Image& image)
{
    const auto rowHasInk = [&image] (int y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0x40)
                return true;
        return false;
    };

    auto bands = 0;
    auto inBand = false;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto ink = rowHasInk (y);
        // A band counts only where an empty row is followed by an inked one, so two lines that
        // touch with no empty row between them count as one.
        bands += (ink && ! inBand) ? 1 : 0;
        inBand = ink;
    }

    return bands;
}

bool inked (const juce::Image& image, int x, int y, juce::Colour background, int tolerance)
{
    // AssertionResult converts to bool, so a failure here means the pixel is ink.
    return ! coloursNear (image.getPixelAt (x, y), background, tolerance);
}
} // namespace kelvane::test::looks
