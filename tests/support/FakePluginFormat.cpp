#include "support/FakePluginFormat.h"

namespace kelvane::test
{
FakePluginInstance::FakePluginInstance (int numOutputChannels)
    : juce::AudioPluginInstance (BusesProperties()
                                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                     .withOutput ("Output", juce::AudioChannelSet::canonicalChannelSet (numOutputChannels), true))
{
}

void FakePluginInstance::fillInPluginDescription (juce::PluginDescription& description) const
{
    description = FakePluginFormat::describe ("fake");
}

juce::PluginDescription FakePluginFormat::describe (const juce::String& identifier)
{
    juce::PluginDescription description;
    description.name = "Fake";
    description.manufacturerName = "Tests";
    description.pluginFormatName = formatName;
    description.fileOrIdentifier = identifier;
    description.uniqueId = identifier.hashCode();
    description.numInputChannels = 2;
    description.numOutputChannels = identifier.endsWith ("mono") ? 1 : 2;
    return description;
}

FakePluginFormat::FakePluginFormat (std::vector<PluginCreationCallback>* pending)
    : pendingCreations (pending)
{
}

void FakePluginFormat::createPluginInstance (const juce::PluginDescription& description, double, int,
                                             PluginCreationCallback callback)
{
    if (pendingCreations != nullptr)
    {
        pendingCreations->push_back (std::move (callback));
        return;
    }
    callback (std::make_unique<FakePluginInstance> (description.numOutputChannels), {});
}
} // namespace kelvane::test
