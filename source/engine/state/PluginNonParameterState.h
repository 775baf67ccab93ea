#pragma once

#include "kit/state/NonParamState.h"
#include "kit/state/StateValue.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace velmora
{
/**
    The effect's values saved with its state that are not parameters, in saved order.

    The hosted plug-in's identity is a pair, its state text and its identifier, that the message
    thread changes as one (text first, then identifier): a state load, a plug-in picked in the
    window. A save, on any thread, stores the hosted instance's current state into the text only
    when no such change began after it looked at the pair, so it can neither mix the old plug-in's
    state into a new identifier nor drop the text a load brought. A save writes the pair as it
    stood before a change under way, never half of one.
*/
class PluginNonParameterState : public kit::NonParamState
{
public:
    PluginNonParameterState();

    /** The editor's width and height. */
    kit::StateValue<juce::Point<int>> editorBounds { "editor_bounds", { 1500, 780 } };

    /** The hosted plug-in's own state as juce::MemoryBlock base-64 text. */
    kit::StateValue<juce::String> hostedPluginState { "filterState", {} };

    /** The hosted plug-in's description file or identifier; empty for none. */
    kit::StateValue<juce::String> hostedPluginIdentifier { "file_or_identifier", {} };

    /** Sets the state text, then the identifier, as one change of the pair. Message thread. */
    void setHostedPlugin (const juce::String& identifier, const juce::String& stateText);

    /** Marks a change of the pair made value by value (a state load) from here to the matching
        endHostedPluginChange; changes may nest. Message thread. */
    void beginHostedPluginChange();
    void endHostedPluginChange();

    /** Where the pair's changes stand, for storeHostedPluginStateSince; taken before the hosted
        instance is asked for its state. None while a change is under way. Any thread. */
    std::optional<std::uint64_t> markHostedPluginChanges() const;

    /** Sets the state text unless a change of the pair began after the mark was taken. True when
        it was set. Any thread. */
    bool storeHostedPluginStateSince (std::uint64_t mark, const juce::String& stateText);

    /** The hosted plug-in's pair as it stood at one moment outside any change of it. */
    struct HostedPlugin
    {
        juce::String identifier;
        juce::String stateText;
    };

    /** The pair now, or, while a change of it is under way, as it was before that change. Any
        thread. */
    HostedPlugin getHostedPlugin() const;

    /** Writes the pair from getHostedPlugin(), so that a save never holds one plug-in's
        identifier with another's state. Any thread. */
    std::vector<nlohmann::json> serializeValues() const override;

private:
    // The message thread begins and ends changes; saving threads read the pair. A change counts
    // as begun before it writes a value, so a save that tests the count under the text's lock
    // sees every change whose text could reach the value before its own.
    mutable std::mutex hostedPluginChangeLock;
    std::atomic<std::uint64_t> hostedPluginChangesBegun { 0 }; // raised under hostedPluginChangeLock
    int hostedPluginChangesUnderWay = 0;                       // guarded by hostedPluginChangeLock
    HostedPlugin hostedPluginBeforeChange;                     // guarded by hostedPluginChangeLock
};
} // namespace velmora
