#include "kit/gui/SparseLayer.h"

#include <algorithm>
#include <cstring>

namespace kit
{
namespace
{
    template <typename DestinationPixel>
    void blendSparseRun (const juce::Image::BitmapData& source, juce::Image::BitmapData& destination, int y, int start,
                         int end)
    {
        auto* to = reinterpret_cast<DestinationPixel*> (destination.getPixelPointer (start, y));
        const auto* from = reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (start, y));
        for (auto x = start; x < end; ++x)
        {
            to->blend (*from);
            to = juce::addBytesToPointer (to, destination.pixelStride);
            from = juce::addBytesToPointer (from, source.pixelStride);
        }
    }

    /** An opaque pixel blended replaces the one below: onto ARGB the run is copied as it stands. */
    void copyOpaqueRun (const juce::Image::BitmapData& source, juce::Image::BitmapData& destination, int y, int start,
                        int end)
    {
        if (destination.pixelFormat == juce::Image::ARGB)
        {
            std::memcpy (destination.getPixelPointer (start, y), source.getPixelPointer (start, y),
                         (size_t) (end - start) * sizeof (juce::PixelARGB));
            return;
        }
        auto* to = reinterpret_cast<juce::PixelRGB*> (destination.getPixelPointer (start, y));
        const auto* from = reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (start, y));
        for (auto x = start; x < end; ++x)
        {
            to->set (*from);
            to = juce::addBytesToPointer (to, destination.pixelStride);
            from = juce::addBytesToPointer (from, source.pixelStride);
        }
    }
} // namespace

void SparseLayer::setImage (const juce::Image& layerImage)
{
    image = layerImage.isValid() ? layerImage.convertedToFormat (juce::Image::ARGB) : juce::Image();
    runs.clear();
    if (! image.isValid())
        return;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto alpha = reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getAlpha();
            if (alpha == 0)
                continue;
            const auto opaque = alpha == 0xff;
            if (! runs.empty() && runs.back().y == y && runs.back().end == x && runs.back().opaque == opaque)
                runs.back().end = x + 1;
            else
                runs.push_back ({ y, x, x + 1, opaque });
        }
}

void SparseLayer::blendOnto (juce::Image& destination, juce::Rectangle<int> area) const
{
    area = area.getIntersection (image.getBounds()).getIntersection (destination.getBounds());
    if (area.isEmpty())
        return;

    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData pixels (destination, juce::Image::BitmapData::readWrite);
    const auto isRGB = destination.getFormat() == juce::Image::RGB;

    auto run =
        std::lower_bound (runs.begin(), runs.end(), area.getY(), [] (const Run& r, int row) { return r.y < row; });
    for (; run != runs.end() && run->y < area.getBottom(); ++run)
    {
        const auto start = juce::jmax (run->start, area.getX());
        const auto end = juce::jmin (run->end, area.getRight());
        if (start >= end)
            continue;
        if (run->opaque)
            copyOpaqueRun (source, pixels, run->y, start, end);
        else if (isRGB)
            blendSparseRun<juce::PixelRGB> (source, pixels, run->y, start, end);
        else
            blendSparseRun<juce::PixelARGB> (source, pixels, run->y, start, end);
    }
}
} // namespace kit
