#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/** A text button that toggles itself when clicked and belongs to no radio group: the panel that
    holds several keeps them exclusive through the parameter they select. Message thread. */
class RadioButton : public juce::TextButton
{
public:
    RadioButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButton)
};
} // namespace velmora
