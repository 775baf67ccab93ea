#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The editor's rotary knobs: a dark 60-pixel disc centred horizontally at the top of the slider,
    a track arc of radius 24 and, while enabled, a violet value arc that ends in a pointer line
    toward the centre, softened by two glows. The value box is a full-width pill at the bottom in
    Geist Mono; while a value is typed, the edit field keeps the pill and has no outline.
*/
class KnobLNF : public GlobalLNF
{
public:
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    /** The value box: a pill in the raised colour with the text centred in Geist Mono. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    /** The value box is the full-width strip of the text-box height at the bottom. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

protected:
    /** Where a knob of the given component width draws its disc: the disc's square starts at
        (margin, margin) and its centre is at (centre, centre). */
    struct DiscGeometry
    {
        explicit DiscGeometry (int componentWidth);

        float margin;
        float centre;
    };

    /** The disc and the track arc, drawn whether the knob is enabled or not. */
    static void drawBodyAndTrack (juce::Graphics& g, const DiscGeometry& disc, float rotaryStartAngle,
                                  float rotaryEndAngle);

    /** The value arc from the start angle to the value's angle, then the pointer line. */
    static juce::Path makeValuePath (const DiscGeometry& disc, float rotaryStartAngle, float angle);

    /** `numStrokes` strokes of the path of widths 2, 3, ... in the colour at 1/o² of its alpha. */
    static void drawGlow (juce::Graphics& g, const juce::Path& valuePath, juce::Colour colour, int numStrokes);

    /** The body's diameter, and the thickness of the track and the value arc. */
    static constexpr int discDiameter = 60;
    static constexpr float arcThickness = 2.0f;

    static constexpr int firstGlowStrokes = 10;
    static constexpr int secondGlowStrokes = 8;
};
} // namespace velmora::lnf
