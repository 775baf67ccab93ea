/*
 * Starts a timer the first time the editor gets a peer. While the timer runs, a size at or below
 * the minimum in either dimension counts as passing, unless it is the opening size or the mouse is
 * dragging.
 */
#include "source/editor/OpeningSizeHold.h"

namespace velmora
{
OpeningSizeHold::OpeningSizeHold (juce::Point<int> minimumSizeToUse)
    : minimumSize (minimumSizeToUse)
{
}

void OpeningSizeHold::editorPeerChanged (const juce::ComponentPeer* peer)
{
    if (peer != nullptr && ! firstOnDesktopAt.has_value())
        firstOnDesktopAt = juce::Time::getMillisecondCounter();
}

bool OpeningSizeHold::isHolding() const
{
    // Unsigned subtraction keeps the elapsed time right across the millisecond counter's wrap.
    return firstOnDesktopAt.has_value() && juce::Time::getMillisecondCounter() - *firstOnDesktopAt < holdMilliseconds;
}

bool OpeningSizeHold::isPassingSize (juce::Point<int> size, juce::Point<int> openedSize) const
{
    if (! isHolding() || size == openedSize)
        return false;

    if (size.x > minimumSize.x && size.y > minimumSize.y)
        return false;

    // The editor's resize corner, or the standalone window's border, under a person's hand.
    return ! juce::Desktop::getInstance().getMainMouseSource().isDragging();
}
} // namespace velmora
