#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/** The mix panel's place in the window's panel row; its controls join it later. */
class ParamMixComponent : public juce::Component
{
public:
    ParamMixComponent() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamMixComponent)
};
} // namespace velmora
