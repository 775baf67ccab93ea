#pragma once

#include "kit/state/JSONSerializer.h"
#include "kit/state/PluginState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kit
{
/**
    A plug-in's parameters (ParameterState, a ParamHolder), its non-parameter values
    (NonParameterState, a NonParamState) and how they are saved (Serializer).

    Built on the message thread, usually as a member of the processor that it is given: the
    deferred-load timer first, then the parameters, then the non-parameter values; every parameter
    is then handed to the processor in walk order, and the parameter listeners are created.
    After every load the listeners are refreshed, so changed parameters reach their listeners.
*/
template <typename ParameterState, typename NonParameterState, typename Serializer = JSONSerializer>
class PluginStateImpl : public PluginState
{
public:
    explicit PluginStateImpl (juce::AudioProcessor& processor)
    {
        params.addParametersTo (processor);
        listeners = std::make_unique<ParameterListeners> (params);
    }

    ParameterState params;
    NonParameterState nonParams;

    ParameterListeners& getParameterListeners() override { return *listeners; }

protected:
    void loadOnMessageThread (const juce::MemoryBlock& data) override
    {
        if (auto version = Serializer::deserialize (data.getData(), data.getSize(), params, nonParams))
            loadedVersion = *version;

        listeners->updateBroadcastersFromMessageThread();
    }

    void serializeAfter (const std::vector<juce::MemoryBlock>& pendingLoads, juce::MemoryBlock& data) const override
    {
        Serializer::serialize (params, nonParams, data, pendingLoads);
    }

private:
    std::unique_ptr<ParameterListeners> listeners;
};
} // namespace kit
