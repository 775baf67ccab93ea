#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::eq
{
/** The equaliser editor's place in the window: the plot and the spectrum view join it later.
    Until then it draws nothing, so the window's background shows. */
class EQEditor : public juce::Component
{
public:
    EQEditor() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQEditor)
};
} // namespace velmora::eq
