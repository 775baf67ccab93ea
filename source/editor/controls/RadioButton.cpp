/*
 * Makes a text button that flips its own toggle state on every click.
 */
#include "source/editor/controls/RadioButton.h"

namespace velmora
{
RadioButton::RadioButton()
    : juce::TextButton (juce::String())
{
    setClickingTogglesState (true);
}
} // namespace velmora
