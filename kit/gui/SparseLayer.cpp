/*
 * Precomputes a layer's visible pixels as horizontal runs, then blends only those runs onto a
 * destination. setImage scans the ARGB copy row by row, joining neighbouring pixels of the same
 * opacity class, and stores their pixels contiguously. blendOnto clips to the area and finds the
 * first row by binary search. It then copies opaque runs and blends the others pixel by pixel.
 */
#include "kit/gui/SparseLayer.h"

#include <algorithm>
#include <cstring>

namespace kit
{
namespace
{
    // Blends each source pixel into the destination's pixel type, stepping by the destination's
    // pixel stride.
    template <typename DestinationPixel>
    void blendSparseRun (const juce::PixelARGB* from, juce::Image::BitmapData& destination, int y, int start, int end)
    {
        auto* to = reinterpret_cast<DestinationPixel*> (destination.getPixelPointer (start, y));
        for (auto x = start; x < end; ++x, ++from)
        {
            to->blend (*from);
            to = juce::addBytesToPointer (to, destination.pixelStride);
        }
    }

    /** An opaque pixel blended replaces the one below: onto ARGB the run is copied as it stands. */
    void copyOpaqueRun (const juce::PixelARGB* from, juce::Image::BitmapData& destination, int y, int start, int end)
    {
        if (destination.pixelFormat == juce::Image::ARGB)
        {
            std::memcpy (destination.getPixelPointer (start, y), from,
                         (size_t) (end - start) * sizeof (juce::PixelARGB));
            return;
        }
        // On RGB destinations the colour channels are taken and the alpha is dropped.
        auto* to = reinterpret_cast<juce::PixelRGB*> (destination.getPixelPointer (start, y));
        for (auto x = start; x < end; ++x, ++from)
        {
            to->set (*from);
            to = juce::addBytesToPointer (to, destination.pixelStride);
        }
    }
} // namespace

void SparseLayer::setImage (const juce::Image& layerImage)
{
    image = layerImage.isValid() ? layerImage.convertedToFormat (juce::Image::ARGB) : juce::Image();
    runs.clear();
    runPixels.clear();
    if (! image.isValid())
        return;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto pixel = *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            if (pixel.getAlpha() == 0)
                continue;
            const auto opaque = pixel.getAlpha() == 0xff;
            // A pixel extends the last run only if it is in the same row, directly after it and
            // equally opaque. For example, alphas 0, 255, 255, 128 give an opaque run [1, 3) and a
            // translucent run [3, 4).
            if (! runs.empty() && runs.back().y == y && runs.back().end == x && runs.back().opaque == opaque)
                runs.back().end = x + 1;
            else
                runs.push_back ({ y, x, x + 1, opaque, runPixels.size() });
            runPixels.push_back (pixel);
        }
}

void SparseLayer::blendOnto (juce::Image& destination, juce::Rectangle<int> area) const
{
    area = area.getIntersection (image.getBounds()).getIntersection (destination.getBounds());
    if (area.isEmpty())
        return;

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
        // Skips the clipped-off left part: a run starting at column 10 and clipped at 15 is read
        // from its sixth pixel.
        const auto* from = runPixels.data() + run->firstPixel + (size_t) (start - run->start);
        if (run->opaque)
            copyOpaqueRun (from, pixels, run->y, start, end);
        else if (isRGB)
            blendSparseRun<juce::PixelRGB> (from, pixels, run->y, start, end);
        else
            blendSparseRun<juce::PixelARGB> (from, pixels, run->y, start, end);
    }
}
} // namespace kit
