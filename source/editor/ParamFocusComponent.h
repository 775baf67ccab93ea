#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/** The equaliser band panel's place in the window's panel row; its controls join it later. */
class ParamFocusComponent : public juce::Component
{
public:
    ParamFocusComponent() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamFocusComponent)
};
} // namespace velmora
