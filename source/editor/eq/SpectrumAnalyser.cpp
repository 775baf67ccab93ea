#include "source/editor/eq/SpectrumAnalyser.h"

#include "source/editor/lnf/Colours.h"

#include <limits>

namespace velmora
{
namespace
{
    /** Bins below half the plot's lowest frequency, or above 1.01 times its highest, are skipped. */
    constexpr float lowestFrequencyFactor = 0.5f;
    constexpr float highestFrequencyFactor = 1.01f;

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
    {
        updateSpectrumPath (inputPath, inputTop, *tasks.input, inputBinXs);
        findSolidRows (inputPath, inputSolidFrom);
    }
    if (tasks.output != nullptr && showOutput)
        updateSpectrumPath (outputPath, outputTop, *tasks.output, outputBinXs);
    solidSize = { getWidth(), getHeight() };

    // Above the outlines' tops the view draws nothing, so the rows above both the new tops and
    // those of what is on screen keep their picture: only the rows below are repainted.
    const auto changedFrom = juce::jmin (firstDrawnRow(), paintedFrom);
    repaint (0, changedFrom, getWidth(), getHeight() - changedFrom);
    paintedFrom = getHeight();
}

int SpectrumAnalyser::firstDrawnRow() const
{
    // Every outline's points lie at or below its top; the bottom line is drawn in any case.
    auto row = getHeight() - 1;
    if (showInput && tasks.input != nullptr)
        row = juce::jmin (row, (int) std::floor (inputTop));
    if (showOutput && tasks.output != nullptr)
        row = juce::jmin (row, (int) std::floor (outputTop));
    return juce::jmax (0, row);
}

void SpectrumAnalyser::BinXs::update (const kit::SpectrumPlotBase& plot, const std::vector<float>& frequencies)
{
    // A task's bins change only when it is prepared again, at another rate or size.
    const auto step = frequencies.size() > 1 ? frequencies[1] : 0.0f;
    if (plot.getWidth() == width && frequencies.size() == xs.size() && step == binStep)
        return;

    width = plot.getWidth();
    binStep = step;
    xs.resize (frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i)
        xs[i] = plot.getXCoordinateForFrequency (frequencies[i]);
}

void SpectrumAnalyser::updateSpectrumPath (juce::Path& path, float& top, Task& task, BinXs& binXs)
{
    path.clear();
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto lowest = lowestFrequencyFactor * plot.params.minFrequencyHz;
    const auto highest = highestFrequencyFactor * plot.params.maxFrequencyHz;

    const juce::ScopedLock lock (task.spectrumLock);
    const auto& frequencies = task.binFrequencies;
    const auto& levels = task.spectrumDB;
    const auto numBins = juce::jmin (frequencies.size(), levels.size());
    binXs.update (plot, frequencies);
    const auto pointOf = [&] (size_t bin) {
        return juce::Point<float> { binXs.xs[bin], plot.getYCoordinateForDecibels (levels[bin]) };
    };

    auto minY = std::numeric_limits<float>::max();
    auto started = false;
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
            const auto start = pointOf (i);
            path.startNewSubPath (start);
            minY = start.y;
            started = true;
            ++i;
            continue;
        }
        if (i + 2 < numBins)
        {
            const auto first = pointOf (i);
            const auto second = pointOf (i + 1);
            const auto end = pointOf (i + 2);
            path.cubicTo (first, second, end);
            minY = juce::jmin (minY, first.y, second.y, end.y);
        }
        i += 3;
    }

    // A task not prepared yet has no bins: its side stays empty and draws nothing.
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
}

void SpectrumAnalyser::findSolidRows (const juce::Path& path, std::vector<int>& solidFrom) const
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto numStrips = (width + opaqueStripWidth - 1) / opaqueStripWidth;
    solidFrom.assign ((size_t) numStrips, 0);

    // The outline is a start and cubic segments (updateSpectrumPath); its first line begins the
    // closing edges. Each segment lies within its points' box, so below the lowest of them the
    // shape is solid down to the bottom (from one row further, for the edge's smoothing).
    juce::Path::Iterator element (path);
    auto firstX = 0.0f, lastX = 0.0f, lastY = 0.0f;
    auto started = false;
    const auto mark = [&] (float left, float right, float lowestY)
    {
        const auto first = juce::jlimit (0, numStrips, (int) std::floor (left / (float) opaqueStripWidth));
        const auto last = juce::jlimit (-1, numStrips - 1, (int) std::floor (right / (float) opaqueStripWidth));
        const auto from = (int) std::ceil (juce::jmin (lowestY, (float) height)) + 1;
        for (auto strip = first; strip <= last; ++strip)
            solidFrom[(size_t) strip] = juce::jmax (solidFrom[(size_t) strip], from);
    };
    while (element.next())
    {
        if (element.elementType == juce::Path::Iterator::startNewSubPath)
        {
            firstX = lastX = element.x1;
            lastY = element.y1;
            started = true;
            mark (lastX, lastX, lastY);
        }
        else if (element.elementType == juce::Path::Iterator::cubicTo)
        {
            mark (lastX, element.x3, juce::jmax (lastY, element.y1, element.y2, element.y3));
            lastX = element.x3;
            lastY = element.y3;
        }
        else
        {
            break;
        }
    }

    // Strips the outline does not span end in the closing edges: none of them is solid.
    for (int strip = 0; strip < numStrips; ++strip)
    {
        const auto left = (float) (strip * opaqueStripWidth);
        const auto right = juce::jmin (left + (float) opaqueStripWidth, (float) width);
        const auto spanned = started && firstX <= left && right <= lastX;
        solidFrom[(size_t) strip] = spanned ? juce::jmin (solidFrom[(size_t) strip], height) : height;
    }
}

void SpectrumAnalyser::paint (juce::Graphics& g)
{
    if (! composedByOwner)
        paintSpectra (g, {});
}

void SpectrumAnalyser::paintSpectraInto (juce::Image& frame, juce::Rectangle<int> area)
{
    juce::Graphics g (frame);
    g.reduceClipRegion (area);
    paintSpectra (g, { &frame, area });
}

void SpectrumAnalyser::paintSpectra (juce::Graphics& g, const Canvas& canvas)
{
    paintedFrom = juce::jmin (paintedFrom, firstDrawnRow());
    if (showOutput)
    {
        // Where the input's opaque shape lies over it, the output would only be painted over.
        const auto* opaqueRows = findOpaqueRows();
        if (opaqueRows != nullptr && makeShapeAboveSolidRows (outputPath, *opaqueRows))
            drawSpectrum (g, canvas, outputStyle, outputPath, outputShapeAboveInput);
        else
            drawSpectrum (g, canvas, outputStyle, outputPath, outputPath);
    }
    if (showInput)
        drawSpectrum (g, canvas, inputStyle, inputPath, inputPath);
}

const std::vector<int>* SpectrumAnalyser::findOpaqueRows() const
{
    const auto numStrips = (getWidth() + opaqueStripWidth - 1) / opaqueStripWidth;
    const auto known = showInput && fillsOpaquely (inputStyle, inputPath) &&
                       solidSize == juce::Point<int> { getWidth(), getHeight() } &&
                       (int) inputSolidFrom.size() == numStrips;
    return known ? &inputSolidFrom : nullptr;
}

bool SpectrumAnalyser::makeShapeAboveSolidRows (const juce::Path& path, const std::vector<int>& solidFrom)
{
    if (path.isEmpty())
        return false;
    const auto numStrips = (int) solidFrom.size();

    // The outline as it stands, closed along the steps of the solid rows instead of the bottom: it
    // fills exactly the same pixels above them, and none of those below matter. Steps lie on pixel
    // edges, so they smooth nothing.
    outputShapeAboveInput.clear();
    juce::Path::Iterator element (path);
    while (element.next())
    {
        if (element.elementType == juce::Path::Iterator::startNewSubPath)
            outputShapeAboveInput.startNewSubPath (element.x1, element.y1);
        else if (element.elementType == juce::Path::Iterator::cubicTo)
            outputShapeAboveInput.cubicTo (element.x1, element.y1, element.x2, element.y2, element.x3, element.y3);
        else
            break;
    }
    for (auto strip = numStrips - 1; strip >= 0; --strip)
    {
        const auto left = (float) (strip * opaqueStripWidth);
        const auto right = juce::jmin (left + (float) opaqueStripWidth, (float) getWidth());
        const auto y = (float) solidFrom[(size_t) strip];
        outputShapeAboveInput.lineTo (right, y);
        outputShapeAboveInput.lineTo (left, y);
    }
    outputShapeAboveInput.closeSubPath();
    return true;
}

bool SpectrumAnalyser::fillsOpaquely (const SpectrumStyle& style, const juce::Path& path) const
{
    if (! style.fill || path.isEmpty())
        return false;
    const auto gradient = makeFill (style, path.getBounds().getY());
    return ! gradient.has_value() || gradient->isOpaque();
}

void SpectrumAnalyser::drawSpectrum (juce::Graphics& g, const Canvas& canvas, const SpectrumStyle& style,
                                     const juce::Path& path, const juce::Path& shape)
{
    if (style.fill && ! path.isEmpty())
        fillShape (g, canvas, makeFill (style, path.getBounds().getY()), shape);

    g.setColour (colours::border);
    g.fillRect (0.0f, (float) plot.getHeight() - 1.0f, (float) plot.getWidth(), 1.0f);
}

void SpectrumAnalyser::fillShape (juce::Graphics& g, const Canvas& canvas,
                                  const std::optional<juce::ColourGradient>& gradient, const juce::Path& shape)
{
    const auto fill = gradient.has_value() ? juce::FillType (*gradient) : juce::FillType (colours::control);

    // Into the owner's picture the shape is filled directly, to the same pixels.
    if (canvas.frame != nullptr && pathFill.fillPath (*canvas.frame, canvas.area, shape, fill))
        return;

    g.setFillType (fill);
    g.fillPath (shape);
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
