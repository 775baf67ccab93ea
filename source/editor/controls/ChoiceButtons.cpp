/*
 * Maps a choice parameter to a row of buttons and back: show lights the button at the parameter's
 * rounded index, and write sends the position of the first lit button to the host as a gesture.
 */
#include "source/editor/controls/ChoiceButtons.h"

#include "kit/gui/ParameterGesture.h"

namespace velmora
{
int ChoiceButtons::currentIndex (const juce::RangedAudioParameter& parameter)
{
    // convertFrom0to1 turns the normalised value into the parameter's own range; with a range of 0
    // to 2, a normalised 0.5 gives 1.0, which rounds to index 1.
    return juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue()));
}

void ChoiceButtons::show (const std::vector<juce::Button*>& buttons, const juce::RangedAudioParameter& parameter,
                          juce::NotificationType notification)
{
    const auto index = currentIndex (parameter);
    // A negative index, one past the last button, or a null entry leaves every button as it is.
    if (juce::isPositiveAndBelow (index, buttons.size()) && buttons[(size_t) index] != nullptr)
        buttons[(size_t) index]->setToggleState (true, notification);
}

void ChoiceButtons::write (const std::vector<juce::Button*>& buttons, juce::RangedAudioParameter& parameter)
{
    // Null entries are skipped; when several buttons are lit, only the first counts.
    const auto lit = std::find_if (buttons.begin(), buttons.end(),
                                   [] (auto* button) { return button != nullptr && button->getToggleState(); });
    if (lit != buttons.end())
        kit::setDiscreteParameterAsGesture (parameter, (int) std::distance (buttons.begin(), lit));
}
} // namespace velmora
