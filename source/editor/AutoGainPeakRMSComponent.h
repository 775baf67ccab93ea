#pragma once

#include "source/engine/state/PluginState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/**
    The automatic gain's Sustain/Transient choice as two connected buttons, one above the other.
    They follow the parameter whoever changes it; a click writes it as one gesture. Message thread.
*/
class AutoGainPeakRMSComponent : public juce::Component
{
public:
    explicit AutoGainPeakRMSComponent (PluginState& pluginState);

    void resized() override;

    juce::TextButton sustainButton { juce::String() };
    juce::TextButton transientButton { juce::String() };

private:
    void onTypeButtonClicked();
    void updateTypeButtons();

    PluginState& pluginState;
    kit::ScopedConnection autoGainTypeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoGainPeakRMSComponent)
};
} // namespace velmora
