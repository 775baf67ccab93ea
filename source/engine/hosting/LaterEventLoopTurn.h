#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace velmora
{
/**
    Runs work on the message thread in a later turn of JUCE's Linux event loop than the one that
    asks for it.

    A turn of that loop first collects the callbacks of every descriptor that is ready, then calls
    them one after another, and the callback of the message queue runs every message waiting, the
    ones posted meanwhile included. A posted message may therefore run in the same turn as a
    descriptor callback collected before it, even one whose owner that message deletes. The turn
    asked for here starts with a new collection, so a descriptor unregistered before the request
    can no longer be called in it.

    Message thread. Work still waiting when this goes is dropped unrun.
*/
class LaterEventLoopTurn
{
public:
    LaterEventLoopTurn();
    ~LaterEventLoopTurn();

    /** Runs the work in a later turn than this one. */
    void request (std::function<void()> work);

private:
    struct Descriptor;

    std::shared_ptr<Descriptor> descriptor;

    JUCE_DECLARE_NON_COPYABLE (LaterEventLoopTurn)
};
} // namespace velmora
