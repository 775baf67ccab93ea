/*
 * Draws the automatic gain switch as a vertical two-position toggle. It draws the shared button
 * body, then places a background-coloured thumb over the upper OFF half or the lower ON half by
 * the toggle state, and lights the word under the thumb.
 */
#include "source/editor/lnf/AutomaticGainBtnLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora::lnf
{
namespace
{
    const juce::Colour unlitWord { 0xff413e46 };
    constexpr float positionInset = 1.5f;
    constexpr float thumbCornerSize = 3.0f;
} // namespace

void AutomaticGainBtnLNF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawing::drawButtonBody (g, button);

    // Integer division: a 25-pixel button gives halves of 12, so the middle row belongs to neither
    // area.
    const auto half = (float) (button.getHeight() / 2);
    auto bounds = button.getLocalBounds().toFloat();
    const auto offArea = drawing::reducedClamped (bounds.removeFromTop (half), positionInset);
    const auto onArea = drawing::reducedClamped (bounds.removeFromBottom (half), positionInset);

    const auto on = button.getToggleState();
    g.setColour (drawing::dimmed (colours::background, button));
    g.fillRoundedRectangle (on ? onArea : offArea, thumbCornerSize);

    // On a disabled button both words take the unlit colour.
    const auto litWord = button.isEnabled() ? juce::Colours::white : unlitWord;
    g.setFont (getFonts().syneRegular);
    g.setColour (on ? unlitWord : litWord);
    g.drawFittedText ("OFF", offArea.toNearestInt(), juce::Justification::centred, 1, 0.0f);
    g.setColour (on ? litWord : unlitWord);
    g.drawFittedText ("ON", onArea.toNearestInt(), juce::Justification::centred, 1, 0.0f);
}
} // namespace velmora::lnf
