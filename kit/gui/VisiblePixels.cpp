#include "kit/gui/VisiblePixels.h"

#include <vector>

namespace kit
{
namespace
{
    /** Columns [start, end) of one row's visible pixels, and the first row the run appeared in. */
    struct VisibleRun
    {
        int start = 0;
        int end = 0;
        int top = 0;
    };

    /** An ARGB image's row. */
    void findVisibleRuns (const juce::Image::BitmapData& pixels, int y, int mergeGap, std::vector<VisibleRun>& runs)
    {
        runs.clear();
        for (int x = 0; x < pixels.width; ++x)
        {
            if (reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getAlpha() == 0)
                continue;
            if (! runs.empty() && x - runs.back().end < mergeGap)
                runs.back().end = x + 1;
            else
                runs.push_back ({ x, x + 1, y });
        }
    }
} // namespace

juce::Path coverVisiblePixels (const juce::Image& image, int mergeGap)
{
    juce::Path cover;
    if (! image.isValid())
        return cover;
    if (image.getFormat() != juce::Image::ARGB)
    {
        cover.addRectangle (image.getBounds());
        return cover;
    }

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto closeRun = [&cover] (const VisibleRun& run, int bottom) {
        cover.addRectangle ((float) run.start, (float) run.top, (float) (run.end - run.start),
                            (float) (bottom - run.top));
    };

    // Both lists are ordered by their columns: a run of this row continues an open one exactly
    // when its columns are the same.
    std::vector<VisibleRun> open, row;
    for (int y = 0; y < pixels.height; ++y)
    {
        findVisibleRuns (pixels, y, mergeGap, row);
        auto previous = open.begin();
        for (auto& run : row)
        {
            while (previous != open.end() && previous->start < run.start)
                closeRun (*previous++, y);
            if (previous == open.end() || previous->start != run.start)
                continue;
            if (previous->end == run.end)
                run.top = previous->top;
            else
                closeRun (*previous, y);
            ++previous;
        }
        while (previous != open.end())
            closeRun (*previous++, y);
        open.swap (row);
    }
    for (const auto& run : open)
        closeRun (run, pixels.height);
    return cover;
}
} // namespace kit
