#pragma once

#include "source/editor/eq/EQPlot.h"
#include "source/editor/eq/SpectrumAnalyser.h"
#include "source/engine/PluginProcessor.h"

namespace velmora::eq
{
/**
    The equaliser editor: the band's response plot with its handles over the input and output
    spectra, on the editor's background gradient. Its owner gives it its bounds; the plot and the
    spectrum view take all of them. The spectrum view runs its analysis while it is visible (it
    is from construction). The editor is opaque; at a scale of 1 it draws the background, the
    spectra and the plot's grid, labels and curve itself, straight into the window's pixels where
    the window's context lets it (kit::DirectPixelsRenderer), else into one picture of its own,
    and the two views then paint nothing themselves (the handles do). Message thread.
*/
class EQEditor : public juce::Component
{
public:
    /** hostContextProvider may be null (no host menus on the handles). */
    EQEditor (PluginProcessor& processor, const kit::HostContextProvider* hostContextProvider);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    EQPlot eqPlot;
    SpectrumAnalyser spectrumAnalyser;

private:
    void paintBackground (juce::Graphics& g) const;
    /** Draws the background, the spectra and the plot's layer inside the clip straight into the
        context's image; false, drawing nothing, where the context does not allow it. */
    bool composeIntoTarget (juce::Graphics& g);
    void composeThroughFrame (juce::Graphics& g);
    /** Draws the background, the spectra and the plot's layer inside area into canvas, an image
        with the editor's top left at its origin and the background's pixel format. */
    void compose (juce::Image& canvas, juce::Rectangle<int> area);
    void copyBackground (juce::Image& canvas, juce::Rectangle<int> area);
    void prepareBackground (juce::Image::PixelFormat format);

    // The background gradient, painted once per size and pixel format (at a scale of 1; other
    // scales paint it directly): a radial gradient over the whole editor costs more than the rest
    // of a tick's repaint. It is kept in the format of the pixels it is copied to, so each copy is
    // a plain copy of rows (only where the spectra do not cover the picture opaquely).
    juce::Image background;

    // Where the window's context does not let the editor draw into the window's pixels (an
    // off-screen snapshot, a clip by a path or of several rectangles that do not make one), it
    // draws the background, the spectra and the plot's layer into this picture and hands it to the
    // context in one opaque copy: the spectra repaint every tick, and blending the mostly
    // transparent layer over them through the context cost more than drawing them. The plot's
    // handles still paint themselves over it.
    juce::Image frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQEditor)
};
} // namespace velmora::eq
