#include "kit/gui/OffsetImageView.h"

#include <cstddef>

namespace kit
{
OffsetImageView::OffsetImageView (juce::ImagePixelData::Ptr targetPixels, juce::Point<int> viewOffset, int viewWidth,
                                  int viewHeight)
    : juce::ImagePixelData (targetPixels->pixelFormat, viewWidth, viewHeight)
    , target (std::move (targetPixels))
    , offset (viewOffset)
{
}

juce::Image OffsetImageView::create (const juce::Image& targetImage, juce::Point<int> viewOffset, int viewWidth,
                                     int viewHeight)
{
    jassert (targetImage.isValid() && viewWidth > 0 && viewHeight > 0);
    return juce::Image (*new OffsetImageView (juce::ImagePixelData::Ptr (targetImage.getPixelData()), viewOffset,
                                              viewWidth, viewHeight));
}

juce::Rectangle<int> OffsetImageView::getAreaInsideTarget() const
{
    return juce::Rectangle<int> (width, height)
        .getIntersection ({ -offset.x, -offset.y, target->width, target->height });
}

std::unique_ptr<juce::LowLevelGraphicsContext> OffsetImageView::createLowLevelContext()
{
    // Drawn in the view's own pixels, as into an image of its own: a context on the target moved to
    // the view would place gradients with slightly other rounding. The clip keeps it to the pixels
    // that are there.
    sendDataChangeMessage();
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this), juce::Point<int>(),
                                                                     juce::RectangleList<int> (getAreaInsideTarget()));
}

void OffsetImageView::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                            juce::Image::BitmapData::ReadWriteMode mode)
{
    // The target's first pixel, moved to the view's (x, y). That may lie outside the target (a view
    // at a negative offset): pixels are only ever read or written inside it, through the lines'
    // and pixels' pointers of the areas drawn.
    target->initialiseBitmapData (bitmap, 0, 0, mode);
    const auto shift =
        (std::ptrdiff_t) (x + offset.x) * bitmap.pixelStride + (std::ptrdiff_t) (y + offset.y) * bitmap.lineStride;
    bitmap.data += shift;
    bitmap.size = (size_t) juce::jmax ((std::ptrdiff_t) 0, (std::ptrdiff_t) bitmap.size - shift);

    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}

juce::ImagePixelData::Ptr OffsetImageView::clone()
{
    juce::Image copy (pixelFormat, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (copy);
        g.drawImageAt (juce::Image (target), -offset.x, -offset.y);
    }
    return juce::ImagePixelData::Ptr (copy.getPixelData());
}

std::unique_ptr<juce::ImageType> OffsetImageView::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

int OffsetImageView::getSharedCount() const noexcept
{
    // The view holds one reference to the target.
    return getReferenceCount() + target->getSharedCount() - 1;
}
} // namespace kit
