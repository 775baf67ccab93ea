#include "source/editor/eq/EQEditor.h"

#include "kit/gui/DirectPixelsRenderer.h"
#include "kit/gui/OffsetImageView.h"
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

    if (! composeIntoTarget (g))
        composeThroughFrame (g);
    spectrumAnalyser.composedByOwner = true;
    eqPlot.layerComposedByOwner = true;
}

void EQEditor::paintOverChildren (juce::Graphics&)
{
    spectrumAnalyser.composedByOwner = false;
    eqPlot.layerComposedByOwner = false;
}

bool EQEditor::composeIntoTarget (juce::Graphics& g)
{
    const auto target = kit::DirectPixelsRenderer::findTarget (g);
    if (! target.has_value() || getWidth() <= 0 || getHeight() <= 0)
        return false;
    const auto format = target->image.getFormat();
    if (format != juce::Image::RGB && format != juce::Image::ARGB)
        return false;

    // The spectra are filled over the whole area drawn, as through the frame: filled through a
    // rectangle that cuts a shape, JUCE covers the rectangle's last column 255/256. So only a clip
    // that is one rectangle (as a tick's repaint is) is drawn directly.
    auto clip = target->clip;
    clip.clipTo (getLocalBounds().getIntersection (target->image.getBounds() - target->offset));
    const auto area = clip.getBounds();
    if (area.isEmpty())
        return true;
    if (! clip.containsRectangle (area))
        return false;

    auto canvas = kit::OffsetImageView::create (target->image, target->offset, getWidth(), getHeight());
    prepareBackground (format);
    // A window's image of the same format may still lay its pixels out otherwise (an RGB image
    // with four bytes a pixel): then rows cannot be copied as they stand.
    if (juce::Image::BitmapData (canvas, juce::Image::BitmapData::readOnly).pixelStride !=
        juce::Image::BitmapData (background, juce::Image::BitmapData::readOnly).pixelStride)
        return false;

    compose (canvas, area);
    return true;
}

void EQEditor::composeThroughFrame (juce::Graphics& g)
{
    // In the background's format, so that switching between the two ways does not paint it again.
    prepareBackground (background.isValid() ? background.getFormat() : juce::Image::RGB);
    if (frame.getBounds() != background.getBounds() || frame.getFormat() != background.getFormat())
        frame = juce::Image (background.getFormat(), background.getWidth(), background.getHeight(), false);

    const auto area = g.getClipBounds().getIntersection (frame.getBounds());
    compose (frame, area);
    g.drawImage (frame, area.getX(), area.getY(), area.getWidth(), area.getHeight(), area.getX(), area.getY(),
                 area.getWidth(), area.getHeight());
}

void EQEditor::prepareBackground (juce::Image::PixelFormat format)
{
    const auto width = juce::jmax (1, getWidth());
    const auto height = juce::jmax (1, getHeight());
    if (background.getWidth() == width && background.getHeight() == height && background.getFormat() == format)
        return;

    // Painted opaque in RGB, then converted as the frame's copy to the window would convert it.
    background = juce::Image (juce::Image::RGB, width, height, false);
    {
        juce::Graphics imageGraphics (background);
        paintBackground (imageGraphics);
    }
    background = background.convertedToFormat (format);
}

void EQEditor::compose (juce::Image& canvas, juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;

    copyBackground (canvas, area);
    // The spectrum view and the plot lie at the editor's origin (resized), so the canvas is their
    // picture too.
    if (spectrumAnalyser.isVisible())
        spectrumAnalyser.paintSpectraInto (canvas, area);
    if (eqPlot.isVisible())
        eqPlot.blendLayerOnto (canvas, area);
}

void EQEditor::copyBackground (juce::Image& canvas, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData source (background, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination (canvas, juce::Image::BitmapData::writeOnly);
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
