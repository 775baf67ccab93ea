#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace velmora
{
/**
    Calls a function on the message thread in a later turn of JUCE's Linux event loop than the
    one that asks for it.

    A turn of that loop first collects the callbacks of every descriptor that is ready, then calls
    them one after another, and the callback of the message queue runs every message waiting, the
    ones posted meanwhile included. A posted message may therefore run in the same turn as a
    descriptor callback collected before it, even one whose owner that message deletes. The turn
    asked for here starts with a new collection, so a descriptor unregistered before the request
    can no longer be called in it.

    Message thread. The function may be asked for any number of times before it runs; it runs
    once for them all.
*/
class LaterEventLoopTurn
{
public:
    explicit LaterEventLoopTurn (std::function<void()> callback);
    ~LaterEventLoopTurn();

    /** Asks for one call of the function in a later turn. */
    void request();

private:
    struct Descriptor;

    std::shared_ptr<Descriptor> descriptor;

    JUCE_DECLARE_NON_COPYABLE (LaterEventLoopTurn)
};
} // namespace velmora
