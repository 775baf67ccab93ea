#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kit
{
/**
    An image whose pixels are another image's, shifted: pixel p of the view is pixel p + offset of
    the target. Code that draws a component's picture with the component's top left at its
    image's origin can so draw straight into a window's image, where the component lies anywhere,
    and partly outside it.

    Only the pixels that lie inside the target are there: a Graphics on the view is clipped to
    them; pixels reached through the view's BitmapData must lie inside them. The view keeps the
    target alive. Any one thread at a time, as the target's own pixels.
*/
class OffsetImageView : public juce::ImagePixelData
{
public:
    /** A view of the given size onto target. */
    static juce::Image create (const juce::Image& target, juce::Point<int> offset, int width, int height);

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override;
    /** A software image of the view's pixels, clear where the view lies outside the target. */
    Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    int getSharedCount() const noexcept override;

private:
    OffsetImageView (juce::ImagePixelData::Ptr target, juce::Point<int> offset, int width, int height);

    /** The view's pixels that lie inside the target. */
    juce::Rectangle<int> getAreaInsideTarget() const;

    const juce::ImagePixelData::Ptr target;
    const juce::Point<int> offset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OffsetImageView)
};
} // namespace kit
