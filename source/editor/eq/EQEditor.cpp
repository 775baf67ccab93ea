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

    addAndMakeVisible (eqPlot);
    addAndMakeVisible (spectrumAnalyser);
    spectrumAnalyser.toBack();
}

void EQEditor::paint (juce::Graphics& g)
{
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
