#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/**
    A panel's heading: a title path between two 1-pixel rules at y 29. The panels paint nothing
    else; the window paints behind them. Message thread.
*/
struct PanelHeading
{
    const void* pathData;
    int pathDataSize;
    /** The rules: one from x 0, one ending at the heading's right edge. */
    juce::Rectangle<int> leftRule, rightRule;
    /** The box the title path is fitted into, proportions kept, centred. */
    juce::Rectangle<float> titleBox;

    void paint (juce::Graphics& g) const;
};
} // namespace velmora
