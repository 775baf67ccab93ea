#pragma once

#include "kit/gui/PathFill.h"
#include "kit/gui/SpectrumPlotBase.h"
#include "source/engine/dsp/SpectrumAnalyserBackgroundTask.h"
#include "source/engine/state/PluginState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/** The look of one spectrum. */
struct SpectrumStyle
{
    bool fill = false;
    juce::Colour topColour;
    juce::Colour bottomColour;
    /** Colour the shape by the saturation character while harmonics are on. */
    bool fillBySaturation = false;
};

/**
    The level spectra of the audio entering and leaving the effect, drawn as filled shapes behind
    the equaliser plot with the plot's mapping (the view has the plot's bounds).

    The analysis tasks run only while the view is visible: showing it resets them (the display
    starts again from -100 dB) and switches on the sides that are shown; hiding or destroying it
    switches them off. Every 31 ms the outlines are rebuilt from the tasks' published arrays, read
    under each task's lock. The view takes no mouse clicks. Message thread.
*/
class SpectrumAnalyser : public juce::Component, private juce::Timer
{
public:
    using Task = SpectrumAnalyserTask::SpectrumAnalyserBackgroundTask;

    /** The input and the output task; either may be absent. */
    struct Tasks
    {
        Task* input = nullptr;
        Task* output = nullptr;
    };

    SpectrumAnalyser (const kit::SpectrumPlotBase& plot, Tasks tasks, PluginState& state);
    ~SpectrumAnalyser() override;

    /** Shows or hides one side; its task runs while it is shown and the view is visible. */
    void setShowInput (bool shouldShow);
    void setShowOutput (bool shouldShow);

    /** Rebuilds the shown sides' outlines from their tasks now; the timer calls it every 31 ms. */
    void updateSpectra();

    const juce::Path& getInputPath() const noexcept { return inputPath; }
    const juce::Path& getOutputPath() const noexcept { return outputPath; }

    /** The highest point of the output outline (0 when a level lies above the view). */
    float getOutputTop() const noexcept { return outputTop; }

    /** Draws the part inside area of the shown spectra, as the view's paint does, into a picture
        whose top left is the view's. */
    void paintSpectraInto (juce::Image& frame, juce::Rectangle<int> area);

    /** Where the spectra, as the next paint draws them, cover every pixel opaquely whatever lies
        below: per strip of opaqueStripWidth columns from the left, the first row from which they
        do so down to the bottom (the view's height where they do not). Null when nothing is
        known (the input hidden, not opaque, or its outline not yet built at this size). */
    const std::vector<int>* findOpaqueRows() const;

    // Narrower strips follow the outline closer, wider ones give fewer steps to the shape of the
    // output that is filled above them.
    static constexpr int opaqueStripWidth = 16;

    /** Set by an owner that has drawn the spectra (paintSpectraInto) into its own picture for the
        paint under way: the view's own paint then draws nothing. */
    bool composedByOwner = false;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;

    SpectrumStyle inputStyle;
    SpectrumStyle outputStyle;

    static constexpr int refreshIntervalMilliseconds = 31;

private:
    /** Where the spectra are drawn: a Graphics always; into the owner's picture also the picture
        and the area painted, which lets the shapes be filled directly. */
    struct Canvas
    {
        juce::Image* frame = nullptr;
        juce::Rectangle<int> area;
    };

    void timerCallback() override;
    void paintSpectra (juce::Graphics& g, const Canvas& canvas);
    void switchTask (Task* task, bool shouldRun);
    /** Each bin's x in the view, kept while the view's width and the task's bins stay: the
        mapping takes two logarithms a bin, thousands of bins a tick. */
    struct BinXs
    {
        void update (const kit::SpectrumPlotBase& plot, const std::vector<float>& frequencies);

        std::vector<float> xs;
        int width = -1;
        float binStep = 0.0f;
    };

    void updateSpectrumPath (juce::Path& path, float& top, Task& task, BinXs& binXs);
    void findSolidRows (const juce::Path& path, std::vector<int>& solidFrom) const;
    int firstDrawnRow() const;
    bool makeShapeAboveSolidRows (const juce::Path& path, const std::vector<int>& solidFrom);
    /** Fills shape (the outline's shape, or the part of it that shows) as the outline's style says. */
    void drawSpectrum (juce::Graphics& g, const Canvas& canvas, const SpectrumStyle& style, const juce::Path& path,
                       const juce::Path& shape);
    void fillShape (juce::Graphics& g, const Canvas& canvas, const std::optional<juce::ColourGradient>& gradient,
                    const juce::Path& shape);
    bool fillsOpaquely (const SpectrumStyle& style, const juce::Path& path) const;
    std::optional<juce::ColourGradient> makeFill (const SpectrumStyle& style, float pathTop) const;

    const kit::SpectrumPlotBase& plot;
    const Tasks tasks;
    PluginState& state;

    bool showInput = true;
    bool showOutput = true;

    // Rebuilt every tick; their storage is kept between ticks.
    juce::Path inputPath;
    juce::Path outputPath;
    BinXs inputBinXs;
    BinXs outputBinXs;

    // Each outline's highest point, and their mean: where the saturation gradient is placed.
    // Always finite, so no NaN reaches a gradient; an outline without points leaves its top at
    // the view's height.
    float inputTop = 0.0f;
    float outputTop = 0.0f;
    float meanTop = 0.0f;

    // Per strip of columns, from the left: the first row from which the input's shape covers the
    // whole strip down to the bottom (the view's height where it covers none of it), found with
    // its outline at the size below. The input is drawn over the output, so where it is opaque the
    // output is filled only above these rows, through the shape kept here.
    std::vector<int> inputSolidFrom;

    // The first row any paint has drawn the spectra from: the rows of the view with spectra on
    // screen begin no higher. Updates repaint from there too, where the spectra may have drawn what
    // is no longer there.
    int paintedFrom = 0;

    juce::Point<int> solidSize;
    juce::Path outputShapeAboveInput;

    kit::PathFill pathFill;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyser)
};
} // namespace velmora
