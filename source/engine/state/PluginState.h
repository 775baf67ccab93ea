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

private:
    void loadOnMessageThread (const juce::MemoryBlock& data) override;
};
} // namespace velmora
