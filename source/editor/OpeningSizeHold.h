#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace velmora
{
/**
    Tells the passing sizes that the windows around an editor go through while it opens from
    sizes that a person or a host gives it.

    When a window first goes on the desktop, the window manager may frame a host's window at the
    size that window was created with (a JUCE document window starts at its smallest, 128 by 128;
    an X window at 1 by 1) before the size the host asked for takes effect. The host hands that
    size on: the editor is squeezed to its minimum, and a host that fits its window to the editor
    then keeps it there. So for a short hold after the editor first appears on the desktop, a size
    at the minimum width or height that is not the size the editor opened at counts as passing,
    unless a person is dragging it there with the mouse.

    Message thread.
*/
class OpeningSizeHold
{
public:
    explicit OpeningSizeHold (juce::Point<int> minimumSizeToUse);

    /** Starts the hold the first time it is called with a peer; later calls change nothing. */
    void editorPeerChanged (const juce::ComponentPeer* peer);

    /** Whether the hold is on and this size, given to an editor that opened at openedSize, is a
        passing one. */
    bool isPassingSize (juce::Point<int> size, juce::Point<int> openedSize) const;

    /** How long the hold lasts: the window manager frames a new window well within it, even on a
        loaded machine, and no person resizes a window in the moment it takes to appear. */
    static constexpr juce::uint32 holdMilliseconds = 2000;

private:
    bool isHolding() const;

    const juce::Point<int> minimumSize;
    std::optional<juce::uint32> firstOnDesktopAt;

    JUCE_DECLARE_NON_COPYABLE (OpeningSizeHold)
};
} // namespace velmora
