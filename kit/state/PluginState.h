#pragma once

#include "kit/state/DeferredStateLoader.h"
#include "kit/state/ParameterListeners.h"
#include "kit/state/Version.h"

#include <optional>
#include <vector>

namespace kit
{
/**
    The part of a plug-in's state that does not depend on its parameter and value types: where
    loads run (DeferredStateLoader), the loaded version, and the calls the plug-in base makes.
    See PluginStateImpl.
*/
class PluginState
{
public:
    virtual ~PluginState();

    /** Appends the saved state to the block: the values as they are, or, while loads are queued
        or running, as those loads will leave them. Any thread. */
    void serialize (juce::MemoryBlock& data) const;

    /** Loads a saved state: at once on the message thread; from any other thread the bytes are
        queued and loaded on the message thread at the next tick of a 10 ms timer. */
    void deserialize (const void* data, int numBytes);

    /** The listeners for parameter changes. */
    virtual ParameterListeners& getParameterListeners() = 0;

    /** Called by the plug-in base at the start of every block. Audio thread. */
    void callAudioThreadBroadcasters() noexcept;

    /** The version named by the last state loaded, if any was. Message thread. */
    std::optional<Version> getLoadedVersion() const noexcept;

protected:
    PluginState();

    /** Loads the bytes into the values; message thread. */
    virtual void loadOnMessageThread (const juce::MemoryBlock& data) = 0;

    /** Appends the saved state of the values as the given loads, run in order, will leave them. */
    virtual void serializeAfter (const std::vector<juce::MemoryBlock>& pendingLoads, juce::MemoryBlock& data) const = 0;

    std::optional<Version> loadedVersion; // message thread

private:
    DeferredStateLoader deferredLoader;

    JUCE_DECLARE_NON_COPYABLE (PluginState)
};
} // namespace kit
