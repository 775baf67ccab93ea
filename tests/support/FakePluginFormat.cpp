/*
 * Stands in for a plug-in format whose creation and lifecycle tests can watch.
 * createPluginInstance builds a FakePluginInstance from a description's identifier, or parks the
 * callback in a caller's vector to be completed later. Instances and their editors append to the
 * shared fakePluginEvents list, and lifecycle calls count themselves and report overlaps to a
 * process-wide counter. State is a byte block: each restore is recorded and stored, and
 * getStateInformation returns it unless writeState replaces it.
 */
#include "support/FakePluginFormat.h"

#include <thread>

namespace kelvane::test
{
namespace
{
    class FakeEditor : public juce::AudioProcessorEditor
    {
    public:
        FakeEditor (juce::AudioProcessor& instance, const juce::String& identifierToRecord)
            : juce::AudioProcessorEditor (instance)
            , identifier (identifierToRecord)
        {
            setSize (200, 100);
            fakePluginEvents().add ("editor created: " + identifier);
        }

        ~FakeEditor() override
        {
            // Tells the processor to drop its pointer to this editor before the editor goes.
            processor.editorBeingDeleted (this);
            fakePluginEvents().add ("editor deleted: " + identifier);
        }

    private:
        const juce::String identifier;
    };
} // namespace

juce::StringArray& fakePluginEvents()
{
    static juce::StringArray events;
    return events;
}

std::atomic<int>& overlappingFakeLifecycleCalls()
{
    static std::atomic<int> overlaps { 0 };
    return overlaps;
}

FakePluginInstance::FakePluginInstance (int numOutputChannels, const juce::String& identifierToUse, bool hasOwnEditor)
    : juce::AudioPluginInstance (
          BusesProperties()
              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
              .withOutput ("Output", juce::AudioChannelSet::canonicalChannelSet (numOutputChannels), true))
    , identifier (identifierToUse)
    , withEditor (hasOwnEditor)
{
}

FakePluginInstance::~FakePluginInstance()
{
    // Only instances with an editor log their deletion.
    if (withEditor)
        fakePluginEvents().add ("instance deleted: " + identifier);
}

void FakePluginInstance::lifecycleCall (std::atomic<int>& counter)
{
    ++counter;
    // fetch_add returns the count before this call, so a nonzero value means another lifecycle
    // call on this same instance is still inside.
    if (lifecycleCallsRunning.fetch_add (1) != 0)
        ++overlappingFakeLifecycleCalls();

    // Stays inside for a while so that a concurrent call has a window in which to overlap.
    for (int i = 0; i < 20; ++i)
        std::this_thread::yield();

    --lifecycleCallsRunning;
}

void FakePluginInstance::getStateInformation (juce::MemoryBlock& destData)
{
    if (writeState)
    {
        writeState (destData);
        return;
    }

    // The lock lets another thread read state while a restore replaces it.
    const std::scoped_lock lock (stateLock);
    destData.append (state.getData(), state.getSize());
}

void FakePluginInstance::setStateInformation (const void* data, int numBytes)
{
    // The restore is recorded before the lock is taken; only state is guarded.
    restoredStates.emplace_back (data, (size_t) numBytes);
    const std::scoped_lock lock (stateLock);
    state = restoredStates.back();
}

juce::AudioProcessorEditor* FakePluginInstance::createEditor()
{
    return withEditor ? new FakeEditor (*this, identifier) : nullptr;
}

void FakePluginInstance::fillInPluginDescription (juce::PluginDescription& description) const
{
    description = FakePluginFormat::describe (identifier);
}

juce::PluginDescription FakePluginFormat::describe (const juce::String& identifier)
{
    juce::PluginDescription description;
    description.name = "Fake";
    description.manufacturerName = "Tests";
    description.pluginFormatName = formatName;
    description.fileOrIdentifier = identifier;
    // The same identifier always gives the same uniqueId.
    description.uniqueId = identifier.hashCode();
    description.numInputChannels = 2;
    // For example "fake-mono" gives one output channel, which createPluginInstance passes on as a
    // mono output bus.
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
    // With a vector given, no instance exists until the test calls the stored callback.
    if (pendingCreations != nullptr)
    {
        pendingCreations->push_back (std::move (callback));
        return;
    }
    callback (std::make_unique<FakePluginInstance> (description.numOutputChannels, description.fileOrIdentifier,
                                                    description.fileOrIdentifier.endsWith ("editor")),
              {});
}
} // namespace kelvane::test
