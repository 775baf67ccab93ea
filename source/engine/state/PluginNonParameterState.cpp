#include "source/engine/state/PluginNonParameterState.h"

namespace velmora
{
PluginNonParameterState::PluginNonParameterState()
{
    addStateValues ({ &editorBounds, &hostedPluginState, &hostedPluginIdentifier });
}

void PluginNonParameterState::setHostedPlugin (const juce::String& identifier, const juce::String& stateText)
{
    beginHostedPluginChange();
    const juce::ScopeGuard endChange { [this] { endHostedPluginChange(); } };
    hostedPluginState.set (stateText);
    hostedPluginIdentifier.set (identifier);
}

void PluginNonParameterState::beginHostedPluginChange()
{
    const std::scoped_lock lock (hostedPluginChangeLock);
    ++hostedPluginChangesBegun;
    // Read after the count moved: a save's store of the text then either came before, and is
    // part of the pair kept here, or finds the count moved and stores nothing.
    if (hostedPluginChangesUnderWay++ == 0)
        hostedPluginBeforeChange = { hostedPluginIdentifier.get(), hostedPluginState.get() };
}

void PluginNonParameterState::endHostedPluginChange()
{
    const std::scoped_lock lock (hostedPluginChangeLock);
    --hostedPluginChangesUnderWay;
}

std::optional<std::uint64_t> PluginNonParameterState::markHostedPluginChanges() const
{
    const std::scoped_lock lock (hostedPluginChangeLock);
    if (hostedPluginChangesUnderWay != 0)
        return std::nullopt;
    return hostedPluginChangesBegun.load();
}

PluginNonParameterState::HostedPlugin PluginNonParameterState::getHostedPlugin() const
{
    // Values change outside a change of the pair only one at a time (a save storing the hosted
    // instance's state), so outside one the two reads give a pair that stood at one moment.
    const std::scoped_lock lock (hostedPluginChangeLock);
    if (hostedPluginChangesUnderWay != 0)
        return hostedPluginBeforeChange;
    return { hostedPluginIdentifier.get(), hostedPluginState.get() };
}

std::vector<nlohmann::json> PluginNonParameterState::serializeValues() const
{
    const auto hostedPlugin = getHostedPlugin();

    std::vector<nlohmann::json> saved;
    for (const auto* value : getValues())
    {
        if (value == &hostedPluginIdentifier)
            saved.push_back (kit::toStateJSON (hostedPlugin.identifier));
        else if (value == &hostedPluginState)
            saved.push_back (kit::toStateJSON (hostedPlugin.stateText));
        else
            saved.push_back (value->serialize());
    }
    return saved;
}

bool PluginNonParameterState::storeHostedPluginStateSince (std::uint64_t mark, const juce::String& stateText)
{
    return hostedPluginState.setIf ([this, mark] { return hostedPluginChangesBegun.load() == mark; }, stateText);
}
} // namespace velmora
