#include "kit/state/PluginState.h"

namespace kit
{
PluginState::PluginState()
    : deferredLoader ([this] (const juce::MemoryBlock& data) { loadOnMessageThread (data); })
{
}

PluginState::~PluginState() = default;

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
