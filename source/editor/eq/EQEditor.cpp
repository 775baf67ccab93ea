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
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale != 1.0f)
    {
        paintBackground (g);
        return;
    }
    if (background.getWidth() != getWidth() || background.getHeight() != getHeight())
    {
        background = juce::Image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), false);
        frame = juce::Image (juce::Image::RGB, background.getWidth(), background.getHeight(), false);
        juce::Graphics imageGraphics (background);
        paintBackground (imageGraphics);
    }

    const auto area = g.getClipBounds().getIntersection (frame.getBounds());
    composeFrame (area);
    g.drawImage (frame, area.getX(), area.getY(), area.getWidth(), area.getHeight(), area.getX(), area.getY(),
                 area.getWidth(), area.getHeight());
    spectrumAnalyser.composedByOwner = true;
    eqPlot.layerComposedByOwner = true;
}

void EQEditor::paintOverChildren (juce::Graphics&)
{
    spectrumAnalyser.composedByOwner = false;
    eqPlot.layerComposedByOwner = false;
}

void EQEditor::composeFrame (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;

    copyBackground (area);
    // The spectrum view and the plot lie at the editor's origin (resized), so the frame is their
    // picture too.
    if (spectrumAnalyser.isVisible())
        spectrumAnalyser.paintSpectraInto (frame, area);
    if (eqPlot.isVisible())
        eqPlot.blendLayerOnto (frame, area);
}

void EQEditor::copyBackground (juce::Rectangle<int> area)
{
    const juce::Image::BitmapData source (background, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination (frame, juce::Image::BitmapData::writeOnly);
    const auto copy = [&] (int y, int left, int right)
    {
        if (left < right)
            std::memcpy (destination.getPixelPointer (left, y), source.getPixelPointer (left, y),
                         (size_t) ((right - left) * source.pixelStride));
    };

    // Where the spectra cover the picture opaquely, the background would only be painted over.
    const auto* opaqueFrom = spectrumAnalyser.isVisible() ? spectrumAnalyser.findOpaqueRows() : nullptr;
    const auto stripWidth = SpectrumAnalyser::opaqueStripWidth;
    for (auto y = area.getY(); y < area.getBottom(); ++y)
    {
        if (opaqueFrom == nullptr)
        {
            copy (y, area.getX(), area.getRight());
            continue;
        }
        auto left = area.getX();
        for (auto strip = left / stripWidth; strip * stripWidth < area.getRight(); ++strip)
        {
            if (y < (*opaqueFrom)[(size_t) strip])
                continue;
            copy (y, left, juce::jlimit (area.getX(), area.getRight(), strip * stripWidth));
            left = juce::jmin (area.getRight(), (strip + 1) * stripWidth);
        }
        copy (y, left, area.getRight());
    }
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
