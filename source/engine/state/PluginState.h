#pragma once

#include "kit/state/JSONSerializer.h"
#include "kit/state/PluginStateImpl.h"
#include "source/engine/state/PluginNonParameterState.h"
#include "source/engine/state/PluginParameterState.h"

namespace velmora
{
/**
    The effect's whole plug-in state: its parameters and non-parameter values, saved as JSON.
    A load changes the hosted plug-in's pair of values as one change (see
    PluginNonParameterState), however far apart the saved document names them.
*/
class PluginState : public kit::PluginStateImpl<PluginParameterState, PluginNonParameterState, kit::JSONSerializer>
{
public:
    using PluginStateImpl::PluginStateImpl;

    /** Fires at the end of a load that restored the hosted plug-in's state text and left its
        identifier as it was: the text is meant for the plug-in already named, which no change of
        the identifier will load again. It fires while the load's change of the pair is still
        under way, so no save stores the instance's older state over the text meanwhile. Message
        thread. */
    kit::Signal<> hostedPluginStateRestored;

private:
    void loadOnMessageThread (const juce::MemoryBlock& data) override;
};
} // namespace velmora
