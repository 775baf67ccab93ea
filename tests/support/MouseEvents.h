#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvane::test
{
/** A mouse event of the main mouse source on a component, in its coordinates, as JUCE would
    deliver it during a press that began at pressPosition. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position,
                                      juce::Point<float> pressPosition, juce::ModifierKeys mods = {}, int clicks = 1)
{
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             juce::Time::getCurrentTime(),
             pressPosition,
             juce::Time::getCurrentTime(),
             clicks,
             position != pressPosition };
}
} // namespace kelvane::test
