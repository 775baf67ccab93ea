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

void PluginNonParameterState::beginHostedPluginChange() noexcept
{
    ++hostedPluginChangesUnderWay;
    ++hostedPluginChangesBegun;
}

void PluginNonParameterState::endHostedPluginChange() noexcept
{
    --hostedPluginChangesUnderWay;
}

std::optional<std::uint64_t> PluginNonParameterState::markHostedPluginChanges() const noexcept
{
    // The count first: a change that begins after it is read moves it, whatever the test of the
    // changes under way then finds.
    const auto begun = hostedPluginChangesBegun.load();
    if (hostedPluginChangesUnderWay.load() != 0)
        return std::nullopt;
    return begun;
}

bool PluginNonParameterState::storeHostedPluginStateSince (std::uint64_t mark, const juce::String& stateText)
{
    return hostedPluginState.setIf ([this, mark] { return hostedPluginChangesBegun.load() == mark; }, stateText);
}
} // namespace velmora
