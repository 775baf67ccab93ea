#include "source/editor/eq/SpectrumAnalyser.h"

#include "source/editor/lnf/Colours.h"

#include <limits>
#include <tuple>

namespace velmora
{
namespace
{
    /** Bins below half the plot's lowest frequency, or above 1.01 times its highest, are skipped. */
    constexpr float lowestFrequencyFactor = 0.5f;
    constexpr float highestFrequencyFactor = 1.01f;

    // The width of the column strips whose cover is kept: narrower follows the outline closer,
    // wider gives fewer rectangles to clip to.
    constexpr int coverStripWidth = 16;

    enum SaturationType
    {
        warmth = 1,
        crunch = 2,
        grit = 3
    };

    /** The colour stops of a saturation character, position 0 at the gradient's centre. */
    std::vector<std::pair<double, juce::Colour>> saturationStops (int saturationType)
    {
        using namespace colours;
        switch (saturationType)
        {
        case warmth:
            return { { 0.0, yellow }, { 0.5, orange }, { 1.0, pink } };
        case crunch:
            return { { 0.0, green }, { 0.5, blue }, { 1.0, purple } };
        case grit:
            return { { 0.0, yellow }, { 0.2, orange }, { 0.4, pink }, { 0.6, purple }, { 0.8, blue }, { 1.0, green } };
        default:
            return {};
        }
    }
} // namespace

SpectrumAnalyser::SpectrumAnalyser (const kit::SpectrumPlotBase& spectrumPlot, Tasks analysisTasks, PluginState& s)
    : plot (spectrumPlot)
    , tasks (analysisTasks)
    , state (s)
{
    const auto teal = juce::Colour (0xff008080).withAlpha (0.4f);
    const auto darkBlue = juce::Colour (0xff00008b).withAlpha (0.4f);
    inputStyle = { false, teal, darkBlue, false };
    outputStyle = { true, teal, darkBlue, false };
    setInterceptsMouseClicks (false, false);
}

SpectrumAnalyser::~SpectrumAnalyser()
{
    switchTask (tasks.input, false);
    switchTask (tasks.output, false);
}

void SpectrumAnalyser::setShowInput (bool shouldShow)
{
    showInput = shouldShow;
    switchTask (tasks.input, showInput && isVisible());
}

void SpectrumAnalyser::setShowOutput (bool shouldShow)
{
    showOutput = shouldShow;
    switchTask (tasks.output, showOutput && isVisible());
}

void SpectrumAnalyser::switchTask (Task* task, bool shouldRun)
{
    if (task != nullptr)
        task->setShouldBeRunning (shouldRun);
}

void SpectrumAnalyser::visibilityChanged()
{
    if (isVisible())
    {
        for (auto [task, shown] : { std::pair { tasks.input, showInput }, std::pair { tasks.output, showOutput } })
        {
            if (task == nullptr)
                continue;
            task->reset();
            task->setShouldBeRunning (shown);
        }
        startTimer (refreshIntervalMilliseconds);
    }
    else
    {
        switchTask (tasks.input, false);
        switchTask (tasks.output, false);
        stopTimer();
    }
}

void SpectrumAnalyser::timerCallback()
{
    updateSpectra();
}

void SpectrumAnalyser::updateSpectra()
{
    if (tasks.input != nullptr && showInput)
        updateSpectrumPath (inputPath, inputTop, inputCoveredFrom, *tasks.input);
    if (tasks.output != nullptr && showOutput)
        updateSpectrumPath (outputPath, outputTop, outputCoveredFrom, *tasks.output);
    coveredSize = { getWidth(), getHeight() };
}

void SpectrumAnalyser::updateSpectrumPath (juce::Path& path, float& top, std::vector<int>& coveredFrom, Task& task)
{
    path.clear();
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // Each piece of the outline lies within its points' box, so below the lowest of them the shape
    // is solid down to the bottom of the strip (one row more for the edge's smoothing).
    const auto numStrips = (getWidth() + coverStripWidth - 1) / coverStripWidth;
    coveredFrom.assign ((size_t) numStrips, 0);
    const auto cover = [&] (float left, float right, float lowestY)
    {
        const auto first = juce::jlimit (0, numStrips, (int) std::floor (left / (float) coverStripWidth));
        const auto last = juce::jlimit (-1, numStrips - 1, (int) std::floor (right / (float) coverStripWidth));
        const auto from = (int) std::ceil (juce::jmin (lowestY, height)) + 1;
        for (auto strip = first; strip <= last; ++strip)
            coveredFrom[(size_t) strip] = juce::jmax (coveredFrom[(size_t) strip], from);
    };
    const auto lowest = lowestFrequencyFactor * plot.params.minFrequencyHz;
    const auto highest = highestFrequencyFactor * plot.params.maxFrequencyHz;
    const auto pointOf = [&] (float frequency, float level) {
        return juce::Point<float> { plot.getXCoordinateForFrequency (frequency),
                                    plot.getYCoordinateForDecibels (level) };
    };

    const juce::ScopedLock lock (task.spectrumLock);
    const auto& frequencies = task.binFrequencies;
    const auto& levels = task.spectrumDB;
    const auto numBins = juce::jmin (frequencies.size(), levels.size());

    auto minY = std::numeric_limits<float>::max();
    auto started = false;
    auto firstX = 0.0f, lastX = 0.0f, lastY = 0.0f;
    for (size_t i = 0; i < numBins;)
    {
        const auto frequency = frequencies[i];
        if (frequency < lowest || frequency > highest)
        {
            ++i;
            continue;
        }
        if (! started)
        {
            const auto start = pointOf (frequency, levels[i]);
            path.startNewSubPath (start);
            minY = start.y;
            started = true;
            cover (start.x, start.x, start.y);
            firstX = lastX = start.x;
            lastY = start.y;
            ++i;
            continue;
        }
        if (i + 2 < numBins)
        {
            const auto first = pointOf (frequency, levels[i]);
            const auto second = pointOf (frequencies[i + 1], levels[i + 1]);
            const auto end = pointOf (frequencies[i + 2], levels[i + 2]);
            path.cubicTo (first, second, end);
            minY = juce::jmin (minY, first.y, second.y, end.y);
            cover (lastX, end.x, juce::jmax (lastY, first.y, second.y, end.y));
            lastX = end.x;
            lastY = end.y;
        }
        i += 3;
    }

    // A task not prepared yet has no bins: its side stays empty and draws nothing.
    // Strips the outline does not span end in the closing edges: none of them is solid.
    for (int strip = 0; strip < numStrips; ++strip)
    {
        const auto left = (float) (strip * coverStripWidth);
        const auto right = juce::jmin (left + (float) coverStripWidth, width);
        const auto spanned = started && firstX <= left && right <= lastX;
        coveredFrom[(size_t) strip] = spanned ? juce::jmin (coveredFrom[(size_t) strip], getHeight()) : getHeight();
    }

    if (! started)
    {
        top = height;
    }
    else
    {
        top = minY < 0.0f ? 0.0f : juce::jmin (minY, height);
        path.lineTo (width, height);
        path.lineTo (0.0f, height);
        path.closeSubPath();
    }
    meanTop = (inputTop + outputTop) / 2.0f;
    repaint();
}

void SpectrumAnalyser::paint (juce::Graphics& g)
{
    if (showOutput)
    {
        // Where the input's opaque shape lies over it, the output would only be painted over.
        const juce::Graphics::ScopedSaveState unclipped (g);
        if (showInput && fillsOpaquely (inputStyle, inputPath))
            g.reduceClipRegion (areaAbove (inputCoveredFrom));
        drawSpectrum (g, outputStyle, outputPath);
    }
    if (showInput)
        drawSpectrum (g, inputStyle, inputPath);
}

juce::RectangleList<int> SpectrumAnalyser::getUncoveredArea() const
{
    if (! isVisible())
        return getLocalBounds();

    auto coveredFrom = std::vector<int> ((size_t) ((getWidth() + coverStripWidth - 1) / coverStripWidth), getHeight());
    for (auto [shown, style, path, sideCoveredFrom] :
         { std::tuple { showInput, &inputStyle, &inputPath, &inputCoveredFrom },
           std::tuple { showOutput, &outputStyle, &outputPath, &outputCoveredFrom } })
        if (shown && sideCoveredFrom->size() == coveredFrom.size() && fillsOpaquely (*style, *path))
            for (size_t strip = 0; strip < coveredFrom.size(); ++strip)
                coveredFrom[strip] = juce::jmin (coveredFrom[strip], (*sideCoveredFrom)[strip]);
    return areaAbove (coveredFrom);
}

juce::RectangleList<int> SpectrumAnalyser::areaAbove (const std::vector<int>& coveredFrom) const
{
    const auto numStrips = (getWidth() + coverStripWidth - 1) / coverStripWidth;
    if (coveredSize != juce::Point<int> { getWidth(), getHeight() } || (int) coveredFrom.size() != numStrips)
        return getLocalBounds();

    // Neighbouring strips covered from the same row make one rectangle.
    juce::RectangleList<int> area;
    for (int strip = 0; strip < numStrips;)
    {
        auto end = strip + 1;
        while (end < numStrips && coveredFrom[(size_t) end] == coveredFrom[(size_t) strip])
            ++end;
        const auto left = strip * coverStripWidth;
        const auto right = juce::jmin (end * coverStripWidth, getWidth());
        if (coveredFrom[(size_t) strip] > 0)
            area.addWithoutMerging ({ left, 0, right - left, coveredFrom[(size_t) strip] });
        strip = end;
    }
    return area;
}

bool SpectrumAnalyser::fillsOpaquely (const SpectrumStyle& style, const juce::Path& path) const
{
    if (! style.fill || path.isEmpty())
        return false;
    const auto gradient = makeFill (style, path.getBounds().getY());
    return ! gradient.has_value() || gradient->isOpaque();
}

void SpectrumAnalyser::drawSpectrum (juce::Graphics& g, const SpectrumStyle& style, const juce::Path& path) const
{
    if (style.fill && ! path.isEmpty())
    {
        if (auto gradient = makeFill (style, path.getBounds().getY()))
            g.setGradientFill (*gradient);
        else
            g.setColour (colours::control);
        g.fillPath (path);
    }

    g.setColour (colours::border);
    g.fillRect (0.0f, (float) plot.getHeight() - 1.0f, (float) plot.getWidth(), 1.0f);
}

std::optional<juce::ColourGradient> SpectrumAnalyser::makeFill (const SpectrumStyle& style, float pathTop) const
{
    const auto width = (float) plot.getWidth();
    const auto height = (float) plot.getHeight();
    if (! style.fillBySaturation)
        return juce::ColourGradient::vertical (style.topColour, 1.5f * pathTop, style.bottomColour, height);
    if (! state.params.harmonicOnOff->get())
        return juce::ColourGradient::vertical (style.topColour, pathTop, style.bottomColour.withAlpha (0.5f), height);

    // Saturation type None gives no stops: the caller fills plainly rather than with an empty
    // gradient.
    const auto stops = saturationStops (state.params.saturationType->getIndex());
    if (stops.empty())
        return std::nullopt;

    juce::ColourGradient gradient;
    gradient.isRadial = true;
    gradient.point1 = { (float) (plot.getWidth() / 2), (height + outputTop) / 2.0f };
    gradient.point2 = { width, meanTop };
    for (const auto& [position, colour] : stops)
        gradient.addColour (position, colour);
    return gradient;
}
} // namespace velmora
