/*
 * Draws the preset bar's arrow buttons and name label with the shared drawing steps.
 */
#include "source/editor/lnf/PresetsCompLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
namespace
{
    constexpr int arrowInset = 8;
}

void PresetsCompLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A 40x24 button leaves 24x8, and the chevron, half as wide as tall, fits as 4x8 centred; at
    // 16 pixels or less on either side nothing is left to draw.
    auto arrow = drawing::fitted (drawing::rightChevron(), button.getLocalBounds().reduced (arrowInset).toFloat());

    // The preset bar titles its previous-preset button with a text that contains "previous".
    if (button.getTitle().contains ("prev"))
    {
        const auto centre = arrow.getBounds().getCentre();
        // Turning about the chevron's own centre flips it to point left without moving it.
        arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, centre.x, centre.y));
    }

    const auto ink = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown ? juce::Colours::white : colours::text;
    // White on hover or press, at half alpha when disabled.
    g.setColour (drawing::dimmed (ink, button));
    g.strokePath (arrow, drawing::roundedStroke (1.0f));
}

void PresetsCompLNF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (drawing::dimmed (colours::text, label));
    g.setFont (getFonts().syneRegular);
    g.drawFittedText (label.getText().toUpperCase(), label.getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}
} // namespace velmora::lnf
