#include "kit/gui/PathCoverage.h"

#include <algorithm>

namespace kit
{
namespace
{
    // Past this many stretches of points in order in one row, the row is sorted whole rather than
    // merged stretch by stretch.
    constexpr size_t maxMergedRunsPerRow = 8;
} // namespace

void PathCoverage::build (juce::Rectangle<int> area, const juce::Path& path, const juce::AffineTransform& transform)
{
    bounds = area;
    crossings.clear();
    gatherCrossings (path, transform);
    groupByRow();
    turnWindingsIntoLevels (path.isUsingNonZeroWinding());
}

void PathCoverage::gatherCrossings (const juce::Path& path, const juce::AffineTransform& transform)
{
    // The same flattening, rounding and steps as JUCE's table, so that every crossing lands on the
    // same 1/256 of a pixel.
    const auto leftLimit = subPixels * bounds.getX();
    const auto topLimit = subPixels * bounds.getY();
    const auto rightLimit = subPixels * bounds.getRight();
    const auto heightLimit = subPixels * bounds.getHeight();

    juce::PathFlatteningIterator segment (path, transform);
    while (segment.next())
    {
        auto y1 = juce::roundToInt (segment.y1 * 256.0f);
        auto y2 = juce::roundToInt (segment.y2 * 256.0f);
        if (y1 == y2)
            continue;

        y1 -= topLimit;
        y2 -= topLimit;
        const auto startY = y1;
        auto direction = -1;
        if (y1 > y2)
        {
            std::swap (y1, y2);
            direction = 1;
        }
        y1 = std::max (y1, 0);
        y2 = std::min (y2, heightLimit);
        if (y1 >= y2)
            continue;

        const double startX = 256.0f * segment.x1;
        const double multiplier = (segment.x2 - segment.x1) / (segment.y2 - segment.y1);
        // Steep edges, most of a spectrum's, step whole rows: no division needed.
        const auto wholeSteps = (int) std::abs (multiplier);
        const auto stepSize = wholeSteps == 0 ? 256 : juce::jlimit (1, 256, 256 / (1 + wholeSteps));
        const auto firstCrossing = crossings.size();
        do
        {
            const auto step = juce::jmin (stepSize, y2 - y1, 256 - (y1 & 255));
            auto x = juce::roundToInt (startX + multiplier * ((y1 + (step >> 1)) - startY));
            if (x < leftLimit)
                x = leftLimit;
            else if (x >= rightLimit)
                x = rightLimit - 1;
            crossings.emplace_back (y1 / subPixels, x, direction * step);
            y1 += step;
        } while (y1 < y2);

        // A nearly flat edge crosses a row several times, in the order of y: where x falls as y
        // grows, that order is turned round so the row's points stay in x order.
        if (stepSize < 256 && multiplier < 0.0)
            std::reverse (crossings.begin() + (std::ptrdiff_t) firstCrossing, crossings.end());
    }
}

void PathCoverage::groupByRow()
{
    const auto numRows = (size_t) bounds.getHeight();
    rowStarts.assign (numRows + 1, 0);
    for (const auto& crossing : crossings)
        ++rowStarts[(size_t) crossing.row + 1];
    for (size_t row = 0; row < numRows; ++row)
        rowStarts[row + 1] += rowStarts[row];

    // In path order within each row: a shape drawn left to right arrives almost sorted.
    rowEnds.assign (rowStarts.begin(), rowStarts.end() - 1);
    points.resize (crossings.size());
    for (const auto& crossing : crossings)
        points[(size_t) rowEnds[(size_t) crossing.row]++] = { crossing.x, crossing.level };

    for (size_t row = 0; row < numRows; ++row)
        sortRow (points.data() + rowStarts[row], points.data() + rowEnds[row]);
}

void PathCoverage::sortRow (LinePoint* first, LinePoint* last)
{
    const auto byX = [] (const LinePoint& a, const LinePoint& b) { return a.x < b.x; };

    // Each part of the path that crosses the row leaves a stretch of points in x order, or in
    // reverse order where it was drawn right to left: stretches are turned round where needed and
    // merged, unless there are too many of them.
    runEnds.clear();
    for (auto* runStart = first; runStart < last;)
    {
        auto* runEnd = runStart + 1;
        if (runEnd < last && runEnd->x < runStart->x)
        {
            while (runEnd < last && runEnd->x < (runEnd - 1)->x)
                ++runEnd;
            std::reverse (runStart, runEnd);
        }
        else
        {
            while (runEnd < last && runEnd->x >= (runEnd - 1)->x)
                ++runEnd;
        }
        if (runEnds.size() == maxMergedRunsPerRow)
        {
            std::sort (first, last, byX);
            return;
        }
        runEnds.push_back (runEnd);
        runStart = runEnd;
    }

    if (scratch.size() < (size_t) (last - first))
        scratch.resize ((size_t) (last - first));
    for (size_t run = 1; run < runEnds.size(); ++run)
    {
        const auto mergedEnd =
            std::merge (first, runEnds[run - 1], runEnds[run - 1], runEnds[run], scratch.begin(), byX);
        std::copy (scratch.begin(), mergedEnd, first);
    }
}

void PathCoverage::turnWindingsIntoLevels (bool useNonZeroWinding)
{
    for (size_t row = 0; row < (size_t) bounds.getHeight(); ++row)
    {
        auto* const first = points.data() + rowStarts[row];
        const auto* const last = points.data() + rowEnds[row];
        if (first == last)
            continue;

        // Points at one x are merged; the running winding becomes a level as JUCE's table makes it.
        auto* written = first;
        auto winding = 0;
        for (const auto* point = first; point < last;)
        {
            const auto x = point->x;
            for (; point < last && point->x == x; ++point)
                winding += point->level;

            auto level = std::abs (winding);
            if (level / subPixels != 0)
            {
                if (useNonZeroWinding)
                {
                    level = 255;
                }
                else
                {
                    level &= 511;
                    if (level / subPixels != 0)
                        level = 511 - level;
                }
            }
            *written++ = { x, level };
        }
        (written - 1)->level = 0;
        rowEnds[row] = (int) (written - points.data());
    }
}
} // namespace kit
