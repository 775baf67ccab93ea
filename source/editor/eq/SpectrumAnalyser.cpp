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
        updateSpectrumPath (inputPath, inputTop, *tasks.input);
    if (tasks.output != nullptr && showOutput)
        updateSpectrumPath (outputPath, outputTop, *tasks.output);
}

void SpectrumAnalyser::updateSpectrumPath (juce::Path& path, float& top, Task& task)
{
    path.clear();
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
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
    repaint();
}

void SpectrumAnalyser::paint (juce::Graphics& g)
{
    if (showOutput)
        drawSpectrum (g, outputStyle, outputPath);
    if (showInput)
        drawSpectrum (g, inputStyle, inputPath);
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
