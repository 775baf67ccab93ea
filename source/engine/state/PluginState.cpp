/*
 * Runs the inherited load as one change of the hosted plug-in's pair, and fires
 * hostedPluginStateRestored when that load set the state text but left the identifier as it was.
 */
#include "source/engine/state/PluginState.h"

namespace velmora
{
void PluginState::loadOnMessageThread (const juce::MemoryBlock& data)
{
    nonParams.beginHostedPluginChange();
    const juce::ScopeGuard endChange { [this] { nonParams.endHostedPluginChange(); } };

    const auto identifierBefore = nonParams.hostedPluginIdentifier.get();
    bool stateTextLoaded = false;
    {
        const auto textLoads =
            nonParams.hostedPluginState.loadSignal.connect ([&stateTextLoaded] { stateTextLoaded = true; });
        PluginStateImpl::loadOnMessageThread (data);
    }

    if (stateTextLoaded && nonParams.hostedPluginIdentifier.get() == identifierBefore)
        hostedPluginStateRestored();
}
} // namespace velmora
