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
    spectra and the plot's grid, labels and curve into one picture of its own, and the two views
    then paint nothing themselves (the handles do). Message thread.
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
    void composeFrame (juce::Rectangle<int> area);
    void copyBackground (juce::Rectangle<int> area);

    // The background gradient, painted once per size (at a scale of 1; other scales paint it directly): a radial
    // gradient over the whole editor costs more than the rest of a tick's repaint.
    juce::Image background;

    // At a scale of 1 the editor draws the background, the spectra and the plot's layer into this
    // picture itself and hands it to the window in one opaque copy: the spectra repaint every tick,
    // and blending the mostly transparent layer over them through the window's context cost more
    // than drawing them. The plot's handles still paint themselves over it.
    juce::Image frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQEditor)
};
} // namespace velmora::eq
