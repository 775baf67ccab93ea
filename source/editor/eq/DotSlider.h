#pragma once

#include "kit/gui/SliderAttachment.h"
#include "kit/state/FloatParameter.h"
#include "kit/state/PluginState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velmora
{
/**
    A slider on one parameter, drawn as a dot at a place its subclass computes.

    A dot gets its mouse events from its group (DotSliderGroup), which lies above it. Drags are
    relative to the press: a press alone changes nothing. Every value the slider writes reaches
    the host inside a change gesture (begin, values, end); the parameter's changes from elsewhere
    move the slider without being written back. Message thread.
*/
class DotSlider : public juce::Slider
{
public:
    DotSlider (kit::FloatParameter& parameter, kit::PluginState& state);

    /** Whether a forwarded mouse event with these modifiers reaches this dot. By default: none of
        Shift, Ctrl and Alt held (mouse buttons do not count). */
    std::function<bool (const juce::ModifierKeys&)> acceptsModifiers;

    kit::FloatParameter& parameter;

    /** A popup-menu press does nothing here (the group shows the host's menus); any other press
        starts a drag from the current value. */
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    /** Within the dot's square grown by 2.5 % of the dot's width on each side, while visible and
        placed. */
    bool hitTest (int x, int y) override;

    /** A filled circle in the thumb colour, 6 to 20 pixels across, centred in the dot's square. */
    void paint (juce::Graphics& g) override;

    /** The pointer at the press, along the slider's axis, gives back the value at the press
        itself: mapping it to a proportion and back would round it. */
    double snapValue (double attemptedValue, DragMode dragMode) override;

    /** The dot's square in the slider's own coordinates. */
    virtual juce::Rectangle<float> getDotBounds() const = 0;

protected:
    /** False while the functions that place the dot are missing: such a dot is neither hit nor
        drawn. */
    virtual bool isPlaced() const { return true; }

private:
    kit::SliderAttachment attachment;
    juce::Point<float> pressPosition;
    juce::Point<float> latestDragPosition;
    double valueAtPress = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DotSlider)
};
} // namespace velmora
