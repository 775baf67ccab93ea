/*
 * Fills a path on an RGB or ARGB image by walking PathCoverage's rows with a filler that blends
 * colour into the image's pixels. fillPath turns down fills it does not take, builds the coverage
 * for the clipped area and picks a filler. A radial gradient gets a colour per pixel from a
 * gradient lookup table. Any other fill gets one colour per row, read from a one-pixel-wide column
 * that the renderer itself fills. Both fillers sit on DestinationRow, whose row must be set
 * through setEdgeTableYPos before any pixel call, as PathCoverage::iterate does.
 */
#include "kit/gui/PathFill.h"

#include <cstring>

namespace kit
{
namespace
{
    /** The row of the image a filler is on, and its pixels. */
    template <typename DestinationPixel>
    class DestinationRow
    {
    protected:
        explicit DestinationRow (juce::Image::BitmapData& destinationPixels)
            : destination (destinationPixels)
        {
        }

        // Keeps the row's first byte; pixel and next address from it, so they are only valid after
        // this call for the current row.
        void moveToRow (int y) noexcept { line = destination.getLinePointer (y); }

        DestinationPixel* pixel (int x) const noexcept
        {
            // Steps by the bitmap's pixelStride, not by the size of the pixel type.
            return reinterpret_cast<DestinationPixel*> (line + x * destination.pixelStride);
        }

        DestinationPixel* next (DestinationPixel* p) const noexcept
        {
            return juce::addBytesToPointer (p, destination.pixelStride);
        }

        juce::Image::BitmapData& destination;

    private:
        juce::uint8* line = nullptr;
    };

    /** Blends each row's one colour where the shape covers the row, as JUCE's solid colour and
        linear gradient fillers blend it. */
    template <typename DestinationPixel>
    class RowColourFiller : private DestinationRow<DestinationPixel>
    {
        using Row = DestinationRow<DestinationPixel>;
        using Row::destination;
        using Row::next;
        using Row::pixel;

    public:
        RowColourFiller (juce::Image::BitmapData& destinationPixels, const juce::Image::BitmapData& rowColourPixels)
            : Row (destinationPixels)
            , rowColours (rowColourPixels)
        {
        }

        void setEdgeTableYPos (int y) noexcept
        {
            Row::moveToRow (y);
            // Reads row y's single pixel of the column, so the column's rows must line up with the
            // image's: takeRowColours sizes it to the image's height, and fillPath clips the area
            // to the image.
            colour = *reinterpret_cast<const juce::PixelARGB*> (rowColours.getLinePointer (y));
            // Only an opaque colour lets full runs be copied rather than blended.
            opaque = colour.getAlpha() == 0xff;
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixel (x)->blend (colour, (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixel (x)->blend (colour); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            // A fully covered run goes through fillFullLine, where an opaque colour is copied
            // instead of blended pixel by pixel.
            if (alphaLevel >= 0xff)
            {
                fillFullLine (x, width);
                return;
            }
            for (auto* p = pixel (x); --width >= 0; p = next (p))
                p->blend (colour, (juce::uint32) alphaLevel);
        }

    private:
        void fillFullLine (int x, int width) const noexcept
        {
            // An opaque colour blended at full coverage replaces the pixel: the first pixel is set,
            // then copied onto the rest of the run in doubling blocks.
            if (opaque)
            {
                // A run of zero or fewer pixels writes nothing, not even the first pixel.
                if (width <= 0)
                    return;
                auto* first = reinterpret_cast<juce::uint8*> (pixel (x));
                reinterpret_cast<DestinationPixel*> (first)->set (colour);
                const auto runBytes = (size_t) width * (size_t) destination.pixelStride;
                // With a 4-byte stride and a 10-pixel run (40 bytes), the copies are 4, 8, 16 and
                // then the last 8 bytes. Each copy takes at most the bytes already filled, so
                // source and destination never overlap.
                for (auto filled = (size_t) destination.pixelStride; filled < runBytes; filled *= 2)
                    std::memcpy (first + filled, first, juce::jmin (filled, runBytes - filled));
            }
            else
                for (auto* p = pixel (x); --width >= 0; p = next (p))
                    p->blend (colour);
        }

        const juce::Image::BitmapData& rowColours;
        juce::PixelARGB colour;
        bool opaque = false;
    };

    /** Blends a radial gradient's colours where the shape covers, picking each pixel's colour with
        JUCE's own arithmetic (the distance in doubles, rounded into the same lookup table). */
    template <typename DestinationPixel>
    class RadialColourFiller : private DestinationRow<DestinationPixel>
    {
        using Row = DestinationRow<DestinationPixel>;
        using Row::next;
        using Row::pixel;

    public:
        // lastEntry is the table's last index: pixels at or past the radius read it, and it scales
        // distance into entries.
        RadialColourFiller (juce::Image::BitmapData& destinationPixels, const juce::ColourGradient& gradient,
                            const juce::PixelARGB* colours, int lastEntry)
            : Row (destinationPixels)
            , lookupTable (colours)
            , numEntries (lastEntry)
            , centreX (gradient.point1.x)
            , centreY (gradient.point1.y)
        {
            // The radius is the distance between the two points. For example, lastEntry 200 over a
            // radius of 100 gives 2 entries per pixel.
            const auto diff = gradient.point1 - gradient.point2;
            maxDistanceSquared = diff.x * diff.x + diff.y * diff.y;
            entriesPerPixel = numEntries / std::sqrt (maxDistanceSquared);
        }

        void setEdgeTableYPos (int y) noexcept
        {
            Row::moveToRow (y);
            // The squared vertical distance from the centre is found once per row and reused for
            // every pixel in it.
            dySquared = y - centreY;
            dySquared *= dySquared;
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixel (x)->blend (colourAt (x), (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixel (x)->blend (colourAt (x)); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            auto* p = pixel (x);
            // The coverage test is made once for the run; x advances with p, so each pixel gets
            // its own colour.
            if (alphaLevel < 0xff)
                for (; --width >= 0; p = next (p))
                    p->blend (colourAt (x++), (juce::uint32) alphaLevel);
            else
                for (; --width >= 0; p = next (p))
                    p->blend (colourAt (x++));
        }

    private:
        juce::PixelARGB colourAt (int px) const noexcept
        {
            auto distanceSquared = px - centreX;
            distanceSquared *= distanceSquared;
            distanceSquared += dySquared;
            // A pixel at or past the radius takes the last entry without a square root. Inside it,
            // with 2 entries per pixel, a pixel 30 away reads entry 60.
            return lookupTable[distanceSquared >= maxDistanceSquared
                                   ? numEntries
                                   : juce::roundToInt (std::sqrt (distanceSquared) * entriesPerPixel)];
        }

        const juce::PixelARGB* const lookupTable;
        const int numEntries;
        const double centreX, centreY;
        double maxDistanceSquared = 0.0, entriesPerPixel = 0.0, dySquared = 0.0;
    };

    bool takesGradient (const juce::ColourGradient& gradient)
    {
        // A linear gradient whose points share an x changes colour only with y, so one colour per
        // row reproduces it.
        return gradient.isRadial || gradient.point1.x == gradient.point2.x;
    }
} // namespace

bool PathFill::fillPath (juce::Image& image, juce::Rectangle<int> area, const juce::Path& path,
                         const juce::FillType& fill, const juce::AffineTransform& transform)
{
    const auto format = image.getFormat();
    // Tiled images and other pixel formats return false before anything is drawn.
    if (fill.isTiledImage() || (format != juce::Image::RGB && format != juce::Image::ARGB))
        return false;
    // A gradient needs transforms that only move it; otherwise neither one colour per row nor the
    // radial filler's centre arithmetic would hold.
    if (fill.isGradient() &&
        (! transform.isOnlyTranslation() || ! fill.transform.isOnlyTranslation() || ! takesGradient (*fill.gradient)))
        return false;

    area = area.getIntersection (image.getBounds());
    // An empty area, or a path wholly outside it, counts as a fill done, with nothing drawn.
    if (area.isEmpty() || ! path.getBoundsTransformed (transform).getSmallestIntegerContainer().intersects (area))
        return true;

    // The coverage covers only the clipped area, so every row and pixel the fillers are handed
    // lies inside the image.
    coverage.build (area, path, transform);
    // The fillers address pixels in the image's own coordinates, as PathCoverage reports them.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    if (fill.isGradient() && fill.gradient->isRadial)
    {
        // The gradient placed as the renderer places it: moved with the drawing, onto pixel centres.
        auto gradient = *fill.gradient;
        // Opacity is folded into the gradient's colours, so the lookup table already carries it.
        gradient.multiplyOpacity (fill.getOpacity());
        // For example, a fill moved by (10, 0), drawn with a transform that moves by (5, 20), puts
        // a point at (0, 0) at (14.5, 19.5).
        const auto placement = fill.transform.translated (transform.getTranslationX(), transform.getTranslationY())
                                   .translated (-0.5f, -0.5f);
        gradient.point1.applyTransform (placement);
        gradient.point2.applyTransform (placement);
        if (format == juce::Image::RGB)
            fillRadially<juce::PixelRGB> (pixels, gradient);
        else
            fillRadially<juce::PixelARGB> (pixels, gradient);
        return true;
    }

    // A solid colour or a vertical linear gradient takes its row colours from the renderer first.
    takeRowColours (fill, transform, image.getHeight());
    if (format == juce::Image::RGB)
        fillByRow<juce::PixelRGB> (pixels);
    else
        fillByRow<juce::PixelARGB> (pixels);
    return true;
}

void PathFill::takeRowColours (const juce::FillType& fill, const juce::AffineTransform& transform, int height)
{
    // Each row's colour as the renderer itself picks it (premultiplied, rounded the same way): a
    // one-pixel column filled over nothing.
    if (rowColours.getHeight() != height)
        rowColours = juce::Image (juce::Image::ARGB, 1, height, false);
    rowColours.clear (rowColours.getBounds());
    juce::Graphics column (rowColours);
    // The path's own transform, so a moved gradient lands on the same rows as the shape.
    column.addTransform (transform);
    column.setFillType (fill);
    column.fillAll();
}

template <typename DestinationPixel>
void PathFill::fillByRow (juce::Image::BitmapData& pixels)
{
    // The filler holds a reference to this view, so it must outlive the iteration.
    const juce::Image::BitmapData colours (rowColours, juce::Image::BitmapData::readOnly);
    RowColourFiller<DestinationPixel> filler (pixels, colours);
    coverage.iterate (filler);
}

template <typename DestinationPixel>
void PathFill::fillRadially (juce::Image::BitmapData& pixels, const juce::ColourGradient& gradient)
{
    // createLookupTable returns the number of entries it wrote into the reused block; the filler
    // is handed the last index.
    const auto numEntries = gradient.createLookupTable (juce::AffineTransform(), lookupTable);
    RadialColourFiller<DestinationPixel> filler (pixels, gradient, lookupTable, numEntries - 1);
    coverage.iterate (filler);
}
} // namespace kit
