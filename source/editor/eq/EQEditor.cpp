#include "source/editor/eq/EQEditor.h"

#include "source/editor/lnf/Colours.h"

namespace velmora::eq
{
namespace
{
    constexpr float gradientEdgeXPerWidth = 0.15f;

    SpectrumAnalyser::Tasks analysisTasksOf (PluginProcessor& processor)
    {
        const auto tasks = processor.getSpectrumAnalyserTasks();
        return { &tasks.input, &tasks.output };
    }
} // namespace

EQEditor::EQEditor (PluginProcessor& processor, const kit::HostContextProvider* hostContextProvider)
    : eqPlot (processor.getState(), processor.getState().params.eqParams, hostContextProvider)
    , spectrumAnalyser (eqPlot, analysisTasksOf (processor), processor.getState())
{
    spectrumAnalyser.inputStyle = { true, colours::raised, colours::control, false };
    spectrumAnalyser.outputStyle = { true, colours::accent, colours::accent, true };

    // The background covers the whole editor, so the window need not paint what lies behind it
    // at every tick of the spectra.
    setOpaque (true);
    addAndMakeVisible (eqPlot);
    addAndMakeVisible (spectrumAnalyser);
    spectrumAnalyser.toBack();
}

void EQEditor::paint (juce::Graphics& g)
{
    // The background shows only where the spectra in front do not cover it with opaque colour.
    const juce::Graphics::ScopedSaveState unclipped (g);
    auto uncovered = spectrumAnalyser.getUncoveredArea();
    uncovered.offsetAll (spectrumAnalyser.getPosition());
    g.reduceClipRegion (uncovered);

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale != 1.0f)
    {
        paintBackground (g);
        return;
    }
    if (background.getWidth() != getWidth() || background.getHeight() != getHeight())
    {
        background = juce::Image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), false);
        juce::Graphics imageGraphics (background);
        paintBackground (imageGraphics);
    }
    g.drawImageAt (background, 0, 0);
}

void EQEditor::paintBackground (juce::Graphics& g) const
{
    g.setGradientFill ({ colours::shade, 0.0f, 0.0f, colours::control, gradientEdgeXPerWidth * (float) getWidth(),
                         0.5f * (float) getHeight(), true });
    g.fillAll();
}

void EQEditor::resized()
{
    eqPlot.setBounds (getLocalBounds());
    spectrumAnalyser.setBounds (getLocalBounds());
}
} // namespace velmora::eq
