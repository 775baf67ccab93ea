#pragma once

#include "kit/gui/EqualizerPlotWithParameters.h"
#include "kit/gui/HostContextProvider.h"
#include "kit/gui/SparseLayer.h"
#include "source/editor/eq/DotSliderGroup.h"
#include "source/editor/eq/SpectrumDotSlider.h"

#include <array>
#include <optional>

namespace velmora::eq
{
/**
    The response plot of the equaliser band: level labels, frequency labels and grid, the band's
    curve as a glowing stroke, and the band's three handles (frequency, gain, Q) at the point of
    its frequency and gain, with the group that routes the mouse to them.

    Frequencies 18 Hz to 32 kHz, levels -23 to +20 dB. The grid, labels and curve are painted into
    an image that is rebuilt only when the band or the plot's size changes; the spectrum view
    behind the plot repaints every tick, and the plot then only draws that image over it (in the
    equaliser editor, which blends the image's visible pixels into its own picture, not even
    that). Message thread.
*/
class EQPlot : public kit::EQ::EqualizerPlotWithParameters<1>
{
public:
    /** The Q handle: a vertical dot whose drag runs through 0.5 to 20 (1/sqrt 2 at the middle),
        held at the parameter's range by the slider. Moves with Ctrl held; Alt swaps to velocity
        mode. */
    class QDotSlider : public SpectrumDotSlider
    {
    public:
        QDotSlider (kit::FloatParameter& parameter, kit::PluginState& state, const kit::SpectrumPlotBase& plot);

        double proportionOfLengthToValue (double proportion) override;
        double valueToProportionOfLength (double value) override;
        juce::Rectangle<float> getDotBounds() const override;

        static const juce::NormalisableRange<float>& qRange();

    protected:
        bool isPlaced() const override;
    };

    /** A band's group: draws a ring around the band's point while the band is selected. */
    class EQBandSliderGroup : public DotSliderGroup
    {
    public:
        bool isSelected = false;

        void paint (juce::Graphics& g) override;
    };

    EQPlot (kit::PluginState& state, kit::EQ::StandardEQParameters<1>& eqParams,
            const kit::HostContextProvider* hostContextProvider);
    ~EQPlot() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A press away from the handles clears the selection and goes on to the parent. */
    void mouseDown (const juce::MouseEvent& e) override;

    /** Blends the grid, labels and curve, at a scale of 1, onto the part inside area of an image
        that has the plot's origin at its top left. Only their visible pixels are touched. */
    void blendLayerOnto (juce::Image& frame, juce::Rectangle<int> area);

    /** Set by an owner that has blended the layer itself for the paint under way (blendLayerOnto,
        into the window's pixels or a picture of its own): paint then draws nothing. The handles
        paint themselves either way. */
    bool layerComposedByOwner = false;

    /** Marks the band as the selected one; -1 selects none. */
    void selectBand (int bandIndex);

    /** The band type's index (low shelf, bell, high shelf) as the filter the plot draws. */
    static kit::EQ::EQPlotFilterType bandTypeToPlotType (int typeIndex);

    /** A level label: the whole number of dB, then " dB" ("-6 dB"). */
    static juce::String magnitudeLabelText (float decibels);

    /** A frequency label: "100 Hz", "1 kHz", "10 kHz". */
    static juce::String frequencyLabelText (float frequencyHz);

    static const kit::SpectrumPlotParams plotParams;

    std::array<std::optional<SpectrumDotSlider>, 1> freqDots;
    std::array<std::optional<SpectrumDotSlider>, 1> gainDots;
    std::array<std::optional<QDotSlider>, 1> qDots;
    std::array<EQBandSliderGroup, 1> bandGroups;

private:
    void buildBandHandles (int band, kit::PluginState& state, const kit::HostContextProvider* hostContextProvider);
    void connectBandListeners (int band, kit::PluginState& state);
    void onBandOnOffChanged (int band);
    void onBandTypeChanged (int band);
    void onBandValueChanged (int band);
    void updateHandleVisibility (int band);
    bool isBandOn (int band) const;

    void invalidatePlotImage();
    void renderPlotImage (float scale);
    /** Sets the grid labels' font and colour on the context and returns the font. */
    juce::Font useLabelFont (juce::Graphics& g) const;
    int labelMargin() const;
    void drawMagnitudeLabels (juce::Graphics& g) const;
    void drawFrequencyLabels (juce::Graphics& g) const;
    void drawGrid (juce::Graphics& g) const;
    void drawCurve (juce::Graphics& g) const;

    std::vector<kit::ScopedConnection> callbacks;

    // The painted grid, labels and curve; rebuilt by paint when invalid.
    kit::SparseLayer plotLayer;
    float plotImageScale = 0.0f;
    bool plotImageValid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQPlot)
};
} // namespace velmora::eq
