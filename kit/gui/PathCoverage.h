#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kit
{
/**
    The anti-aliased coverage of a path in a rectangle of pixels: the same levels, pixel for pixel,
    as the juce::EdgeTable that JUCE's software renderer builds to fill that path, and walked with
    the same callbacks (setEdgeTableYPos, handleEdgeTablePixel, handleEdgeTablePixelFull,
    handleEdgeTableLine).

    JUCE's table sorts the crossings of every pixel row and grows its rows by copying the whole
    table; the outline of a spectrum, thousands of segments that cross the rows below them again
    and again, spends most of its fill there. Here the crossings are gathered in path order and
    grouped by row in one counting pass; a row is sorted only where the path's order is not
    already that of x (a shape drawn left to right needs almost no sorting), by merging the
    stretches in which it is. The storage is kept
    between builds. Any one thread at a time.
*/
class PathCoverage
{
public:
    /** Finds the coverage of path, drawn through transform, inside area. */
    void build (juce::Rectangle<int> area, const juce::Path& path, const juce::AffineTransform& transform = {});

    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

    /** Calls back row by row, as juce::EdgeTable::iterate does with the same coverage. */
    template <typename Callback>
    void iterate (Callback& callback) const noexcept;

private:
    /** A change of winding where an edge crosses a row, x in 1/256 of a pixel. */
    struct Crossing
    {
        // Built in place: a crossing assembled first and copied whole stalls on every one.
        Crossing (int rowIndex, int xPosition, int windingLevel) noexcept
            : row (rowIndex)
            , x (xPosition)
            , level (windingLevel)
        {
        }

        int row;
        int x;
        int level;
    };

    /** A point of a row's coverage: from x on, the level (0-255) holds until the next point. */
    struct LinePoint
    {
        int x = 0;
        int level = 0;
    };

    static constexpr int subPixels = 256;

    void gatherCrossings (const juce::Path& path, const juce::AffineTransform& transform);
    void groupByRow();
    void sortRow (LinePoint* first, LinePoint* last);
    void turnWindingsIntoLevels (bool useNonZeroWinding);

    template <typename Callback>
    void iterateRow (Callback& callback, const LinePoint* point, const LinePoint* end) const noexcept;

    juce::Rectangle<int> bounds;
    std::vector<Crossing> crossings;
    // Row r's points are points[rowStarts[r], rowEnds[r]).
    std::vector<int> rowStarts;
    std::vector<int> rowEnds;
    std::vector<LinePoint> points;
    // Where a row's stretches in x order end, and room to merge them.
    std::vector<LinePoint*> runEnds;
    std::vector<LinePoint> scratch;
};

template <typename Callback>
void PathCoverage::iterate (Callback& callback) const noexcept
{
    for (int row = 0; row < bounds.getHeight(); ++row)
    {
        const auto* first = points.data() + rowStarts[(size_t) row];
        const auto* end = points.data() + rowEnds[(size_t) row];
        if (end - first > 1)
        {
            callback.setEdgeTableYPos (bounds.getY() + row);
            iterateRow (callback, first, end);
        }
    }
}

template <typename Callback>
void PathCoverage::iterateRow (Callback& callback, const LinePoint* point, const LinePoint* end) const noexcept
{
    // JUCE's own walk of a row, so that every partly covered pixel sums the same parts.
    auto x = point->x;
    auto accumulated = 0;
    const auto plot = [&callback] (int pixel, int level)
    {
        if (level >= 255)
            callback.handleEdgeTablePixelFull (pixel);
        else if (level > 0)
            callback.handleEdgeTablePixel (pixel, level);
    };

    for (; point + 1 < end; ++point)
    {
        const auto level = point->level;
        const auto endX = (point + 1)->x;
        const auto endPixel = endX / subPixels;

        if (endPixel == x / subPixels)
        {
            accumulated += (endX - x) * level;
        }
        else
        {
            accumulated += (subPixels - (x & 0xff)) * level;
            const auto pixel = x / subPixels;
            plot (pixel, accumulated / subPixels);

            if (level > 0 && endPixel - (pixel + 1) > 0)
                callback.handleEdgeTableLine (pixel + 1, endPixel - (pixel + 1), level);
            accumulated = (endX & 0xff) * level;
        }
        x = endX;
    }
    plot (x / subPixels, accumulated / subPixels);
}
} // namespace kit
