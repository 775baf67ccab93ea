/*
 * Draws the plain rotary knob and its value box, and provides the geometry and painting steps that
 * the gradient knobs reuse. DiscGeometry places the 60-pixel disc from the component's width.
 * drawBodyAndTrack paints the disc and the full track, and makeValuePath builds the arc up to the
 * value plus the pointer line. drawGlow strokes that path several times under the final arc. The
 * value box is a label made by createSliderTextBox and painted by drawLabel. When the box opens an
 * edit field, that field keeps the same pill and gets the accent highlight.
 */
#include "source/editor/lnf/KnobLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
namespace
{
    // The track and the value arc share this radius. With the 2-pixel stroke, the arc's outer edge
    // sits 5 pixels inside the disc's 30-pixel radius.
    constexpr float arcRadius = 24.0f;
    // The pointer line ends 9 pixels short of the centre.
    constexpr float pointerInnerRadius = 9.0f;
} // namespace

// Integer halving drops the odd pixel: a width of 75 gives margin 7 and centre 37. A width under
// 60 gives a negative margin, so the disc overflows both sides.
KnobLNF::DiscGeometry::DiscGeometry (int componentWidth)
    : margin ((float) ((componentWidth - discDiameter) / 2))
    , centre (margin + (float) discDiameter * 0.5f)
{
}

void KnobLNF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (colours::raised);
    // The corner radius is half the editor's integer height, which gives a pill; a height of 21
    // gives radius 10.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) (editor.getHeight() / 2));
}

void KnobLNF::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void KnobLNF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();
    g.setColour (colours::raised);
    g.fillRoundedRectangle (bounds, bounds.getHeight() * 0.5f);

    g.setColour (drawing::dimmed (colours::text, label));
    g.setFont (getFonts().geistMonoRegular);
    // This is set after the typeface, so 14 overrides the height of the font set's member.
    g.setFont (14.0f);
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}

void KnobLNF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPosProportional,
                                float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // With a start of -2.5 rad, an end of 2.5 rad and a position of 0.5, the angle is 0, which
    // points straight up.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    // The disc is placed from the slider's own width, not from the width argument.
    const DiscGeometry disc (slider.getWidth());

    drawBodyAndTrack (g, disc, rotaryStartAngle, rotaryEndAngle);

    if (! slider.isEnabled())
        return;

    const auto valuePath = makeValuePath (disc, rotaryStartAngle, angle);
    // Both glows go down before the solid arc, so the arc stays crisp on top.
    drawGlow (g, valuePath, colours::accent, firstGlowStrokes);
    drawGlow (g, valuePath, colours::glow, secondGlowStrokes);
    g.setColour (colours::accent);
    g.strokePath (valuePath, drawing::roundedStroke (arcThickness));
}

juce::Label* KnobLNF::createSliderTextBox (juce::Slider& slider)
{
    // The V4 box keeps its behaviour; only its font and edit highlight change.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (getFonts().geistMonoRegular);
    // The label hands its own colours to the edit field it opens.
    label->setColour (juce::TextEditor::highlightColourId, colours::accent);
    return label;
}

juce::Slider::SliderLayout KnobLNF::getSliderLayout (juce::Slider& slider)
{
    const auto width = slider.getWidth();
    const auto height = slider.getHeight();
    const auto textBoxHeight = slider.getTextBoxHeight();

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { width / 2, 0, width, height };
    layout.textBoxBounds = { 0, height - textBoxHeight, width, textBoxHeight };
    return layout;
}

void KnobLNF::drawBodyAndTrack (juce::Graphics& g, const DiscGeometry& disc, float rotaryStartAngle,
                                float rotaryEndAngle)
{
    g.setColour (colours::control);
    g.fillEllipse (disc.margin, disc.margin, (float) discDiameter, (float) discDiameter);

    juce::Path track;
    track.addCentredArc (disc.centre, disc.centre, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (colours::background);
    g.strokePath (track, drawing::roundedStroke (arcThickness));
}

juce::Path KnobLNF::makeValuePath (const DiscGeometry& disc, float rotaryStartAngle, float angle)
{
    juce::Path path;
    path.addCentredArc (disc.centre, disc.centre, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
    // JUCE arc angles run clockwise from twelve o'clock, so sin gives x and minus cos gives y. At
    // angle 0, the line ends at (centre, centre - 9).
    path.lineTo (disc.centre + pointerInnerRadius * std::sin (angle),
                 disc.centre - pointerInnerRadius * std::cos (angle));
    return path;
}

void KnobLNF::drawGlow (juce::Graphics& g, const juce::Path& valuePath, juce::Colour colour, int numStrokes)
{
    for (int o = 1; o <= numStrokes; ++o)
    {
        // Each wider stroke is fainter, so their overlap fades outward; the tenth stroke is 11
        // pixels wide at 1% of the alpha.
        g.setColour (colour.withMultipliedAlpha (1.0f / (float) (o * o)));
        g.strokePath (valuePath, drawing::roundedStroke ((float) o + 1.0f));
    }
}
} // namespace velmora::lnf
