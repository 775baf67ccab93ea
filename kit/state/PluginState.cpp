#include "kit/state/PluginState.h"

namespace kit
{
PluginState::PluginState()
    : deferredLoader ([this] (const juce::MemoryBlock& data) { loadOnMessageThread (data); })
{
}

PluginState::~PluginState() = default;

void PluginState::serialize (juce::MemoryBlock& data) const
{
    // The loads are taken first: one that runs meanwhile is then both in the values and in the
    // list, and loading it twice gives what loading it once does.
    serializeAfter (deferredLoader.pendingLoads(), data);
}

void PluginState::deserialize (const void* data, int numBytes)
{
    deferredLoader.load (data, (size_t) juce::jmax (0, numBytes));
}

void PluginState::callAudioThreadBroadcasters() noexcept
{
    getParameterListeners().callAudioThreadBroadcasters();
}

std::optional<Version> PluginState::getLoadedVersion() const noexcept
{
    return loadedVersion;
}
} // namespace kit
