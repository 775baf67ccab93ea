#include "source/editor/OpeningSizeHold.h"

namespace velmora
{
OpeningSizeHold::OpeningSizeHold (juce::Point<int> minimumSizeToUse, std::function<void()> onHoldEnd)
    : minimumSize (minimumSizeToUse)
    , holdEnded (std::move (onHoldEnd))
{
}

OpeningSizeHold::~OpeningSizeHold()
{
    stopTimer();
}

void OpeningSizeHold::editorPeerChanged (const juce::ComponentPeer* peer)
{
    if (peer == nullptr || phase != Phase::notYetOnDesktop)
        return;

    phase = Phase::holding;
    startTimer (holdMilliseconds);
}

bool OpeningSizeHold::isPassingSize (juce::Point<int> size, juce::Point<int> openedSize) const
{
    if (phase != Phase::holding || size == openedSize)
        return false;

    if (size.x > minimumSize.x && size.y > minimumSize.y)
        return false;

    // The editor's resize corner, or the standalone window's border, under a person's hand.
    return ! juce::Desktop::getInstance().getMainMouseSource().isDragging();
}

void OpeningSizeHold::timerCallback()
{
    stopTimer();
    phase = Phase::over;
    holdEnded();
}
} // namespace velmora
