#pragma once

#include "kit/gui/HostContextProvider.h"
#include "source/editor/eq/DotSlider.h"
#include "source/editor/lnf/MenuLNF.h"

#include <vector>

namespace velmora
{
/**
    The mouse target of a set of dots: it lies above them with the same bounds and forwards each
    mouse event to the dots whose modifier predicate accepts the keys held at that event. A
    popup-menu press shows the host's menus for the dots' parameters instead.

    Gestures stay balanced whatever the keys do: a dot that stops accepting during a drag is
    released at that point, one that starts accepting is pressed there and drags from it, and the
    mouse-up reaches only the dots that were pressed. A popup-menu press presses none.

    The dots are siblings of the group and outlive it. Message thread.
*/
class DotSliderGroup : public juce::Component
{
public:
    DotSliderGroup();
    ~DotSliderGroup() override;

    /** The dots in forwarding order; not owned. */
    std::vector<DotSlider*> sliders;

    /** The host's menus, or null (then a popup-menu press shows nothing). */
    const kit::HostContextProvider* hostContextProvider = nullptr;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** Where any of the dots is hit. */
    bool hitTest (int x, int y) override;

    /** The dots take the group's bounds. */
    void resized() override;

private:
    void pressDot (size_t index, const juce::MouseEvent& e);
    void releaseDot (size_t index, const juce::MouseEvent& e);
    void showHostContextMenu();

    // Lives as long as the group, so the asynchronous menu never outlives its look.
    lnf::MenuLNF menuLook;

    // Which dots the current press (or a key change during its drag) has pressed, by index.
    std::vector<bool> pressed;
    bool pressIsPopupMenu = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DotSliderGroup)
};
} // namespace velmora
