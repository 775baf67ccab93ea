/*
 * Fills a path with a vertical gradient by rendering the gradient once into a one-pixel-wide
 * column image, so each row's colour is read rather than looked up at every pixel. It then walks
 * JUCE's edge table for the path, clipped to the area. RowColourFiller is the edge-table callback:
 * setEdgeTableYPos picks up the destination row and that row's colour, then the handle methods
 * blend that colour by coverage. Runs of full coverage are copied directly when the colour is
 * opaque. The fill function rejects unsupported gradients and formats before touching any pixels,
 * and picks the filler for the image's pixel type.
 */
#include "kit/gui/VerticalGradientFill.h"

#include <cstring>

namespace kit
{
namespace
{
    /** JUCE's edge-table callback: blends each row's one colour where the path covers the row. */
    template <typename DestinationPixel>
    class RowColourFiller
    {
    public:
        RowColourFiller (juce::Image::BitmapData& destinationPixels, const juce::Image::BitmapData& rowColourPixels)
            : destination (destinationPixels)
            , rowColours (rowColourPixels)
        {
        }

        // The edge table calls this before each row's pixels; it reads the colour from column 0 of
        // the column image at the same y, which exists because that image has the destination
        // image's height.
        void setEdgeTableYPos (int y) noexcept
        {
            line = destination.getLinePointer (y);
            colour = *reinterpret_cast<const juce::PixelARGB*> (rowColours.getLinePointer (y));
            opaque = colour.getAlpha() == 0xff;
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixel (x)->blend (colour, (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixel (x)->blend (colour); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            // A coverage of 255 or more is full coverage, so it goes to the faster full-coverage
            // path.
            if (alphaLevel >= 0xff)
            {
                handleEdgeTableLineFull (x, width);
                return;
            }
            for (auto* p = pixel (x); --width >= 0; p = next (p))
                p->blend (colour, (juce::uint32) alphaLevel);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept
        {
            // An opaque colour blended at full coverage replaces the pixel: the first pixel is set,
            // then copied onto the rest of the run in doubling blocks.
            if (opaque)
            {
                // An empty run must not write even its first pixel.
                if (width <= 0)
                    return;
                auto* first = reinterpret_cast<juce::uint8*> (pixel (x));
                reinterpret_cast<DestinationPixel*> (first)->set (colour);
                const auto runBytes = (size_t) width * (size_t) destination.pixelStride;
                // Each copy takes at most what is already filled and what is left. With a 4-byte
                // stride and a 10-pixel run (40 bytes), it fills bytes 4 to 8, 8 to 16, 16 to 32
                // and then the last 8 bytes, and source and destination never overlap.
                for (auto filled = (size_t) destination.pixelStride; filled < runBytes; filled *= 2)
                    std::memcpy (first + filled, first, juce::jmin (filled, runBytes - filled));
            }
            else
                for (auto* p = pixel (x); --width >= 0; p = next (p))
                    p->blend (colour);
        }

    private:
        DestinationPixel* pixel (int x) const noexcept
        {
            // x counts pixels, so it is scaled by the bitmap's pixel stride to a byte offset in
            // the row.
            return reinterpret_cast<DestinationPixel*> (line + x * destination.pixelStride);
        }

        DestinationPixel* next (DestinationPixel* p) const noexcept
        {
            return juce::addBytesToPointer (p, destination.pixelStride);
        }

        juce::Image::BitmapData& destination;
        const juce::Image::BitmapData& rowColours;
        juce::uint8* line = nullptr;
        juce::PixelARGB colour;
        bool opaque = false;
    };
} // namespace

bool fillPathWithVerticalGradient (juce::Image& image, juce::Rectangle<int> area, const juce::Path& path,
                                   const juce::ColourGradient& gradient)
{
    const auto format = image.getFormat();
    // Only a linear gradient whose two points share an x has one colour per row; other gradients,
    // and formats other than RGB and ARGB, return false so the caller can fall back to a Graphics.
    if (gradient.isRadial || gradient.point1.x != gradient.point2.x ||
        (format != juce::Image::RGB && format != juce::Image::ARGB))
        return false;

    area = area.getIntersection (image.getBounds());
    // An area outside the image or away from the path has nothing to draw, and that still counts
    // as handled, so the caller does not fall back.
    if (area.isEmpty() || ! path.getBounds().getSmallestIntegerContainer().intersects (area))
        return true;

    // Each row's colour, as the renderer itself picks it (premultiplied, rounded the same way): a
    // one-pixel column filled with the gradient over nothing.
    juce::Image rowColourImage (juce::Image::ARGB, 1, image.getHeight(), true);
    {
        // The scope ends this Graphics before the column's pixels are read below.
        juce::Graphics column (rowColourImage);
        column.setGradientFill (gradient);
        column.fillAll();
    }

    // The renderer's own edge table for a fill clipped to area.
    const juce::EdgeTable coverage (area, path, juce::AffineTransform());
    const juce::Image::BitmapData rowColours (rowColourImage, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    // The template argument must match the image's pixel layout, because the filler casts raw row
    // bytes to that type.
    if (format == juce::Image::RGB)
    {
        RowColourFiller<juce::PixelRGB> filler (pixels, rowColours);
        coverage.iterate (filler);
    }
    else
    {
        RowColourFiller<juce::PixelARGB> filler (pixels, rowColours);
        coverage.iterate (filler);
    }
    return true;
}
} // namespace kit
