#include "source/engine/state/PluginState.h"

namespace velmora
{
void PluginState::loadOnMessageThread (const juce::MemoryBlock& data)
{
    nonParams.beginHostedPluginChange();
    const juce::ScopeGuard endChange { [this] { nonParams.endHostedPluginChange(); } };
    PluginStateImpl::loadOnMessageThread (data);
}
} // namespace velmora
