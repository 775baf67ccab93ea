#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace kelvane::test
{
/** What happened to fake plug-ins and their editors, in order ("editor created: fake-editor",
    "editor deleted: fake-editor", "instance deleted: fake-editor"). Message thread. */
juce::StringArray& fakePluginEvents();

/** How often one fake instance's reset, prepareToPlay or releaseResources was entered while
    another of these calls on it was still running, over every instance. Any thread. */
std::atomic<int>& overlappingFakeLifecycleCalls();

/**
    A plug-in that lives in the test process: it passes audio through unchanged, can change its
    latency, may have a single output channel, and may have an editor that records its
    destruction. It shows what the built Kelvane.vst3 cannot.
*/
class FakePluginInstance : public juce::AudioPluginInstance
{
public:
    explicit FakePluginInstance (int numOutputChannels = 2, const juce::String& identifier = "fake",
                                 bool withEditor = false);
    ~FakePluginInstance() override;

    void fillInPluginDescription (juce::PluginDescription& description) const override;
    const juce::String getName() const override { return "Fake"; }
    void prepareToPlay (double, int) override { lifecycleCall (preparations); }
    void releaseResources() override { lifecycleCall (releases); }
    void reset() override { lifecycleCall (resets); }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const auto numSamples = buffer.getNumSamples();
        if (numSamples > largestBlock.load())
            largestBlock = numSamples;
        if (numSamples == 0)
            ++emptyBlocks;
    }
    using juce::AudioPluginInstance::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return withEditor; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    /** The state last restored, unless writeState is set. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int numBytes) override;

    /** Writes the instance's state when set; a test may do more meanwhile. Any thread. */
    std::function<void (juce::MemoryBlock&)> writeState;
    /** Every state restored into the instance, in order. Message thread. */
    std::vector<juce::MemoryBlock> restoredStates;
    std::atomic<int> preparations { 0 };
    std::atomic<int> releases { 0 };
    std::atomic<int> resets { 0 };
    /** The longest block processed, and the number of empty ones. Audio thread. */
    std::atomic<int> largestBlock { 0 };
    std::atomic<int> emptyBlocks { 0 };

private:
    /** Counts the call, and an overlap when another lifecycle call is running; stays inside for
        a moment, as a plug-in switching itself off and on does. */
    void lifecycleCall (std::atomic<int>& counter);

    const juce::String identifier;
    const bool withEditor;
    std::atomic<int> lifecycleCallsRunning { 0 };
    std::mutex stateLock;
    juce::MemoryBlock state; // guarded by stateLock
};

/** A plug-in format named "Fake" whose every identifier creates a FakePluginInstance; an
    identifier ending in "mono" creates one with a single output channel, one ending in "editor"
    one with an editor. Given somewhere to keep
    them, it keeps its creation callbacks instead of calling them, so a test can complete a
    creation whenever it likes. */
class FakePluginFormat : public juce::AudioPluginFormat
{
public:
    static constexpr auto formatName = "Fake";

    explicit FakePluginFormat (std::vector<PluginCreationCallback>* pendingCreations = nullptr);

    /** A description this format creates an instance of. */
    static juce::PluginDescription describe (const juce::String& identifier);

    juce::String getName() const override { return formatName; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool fileMightContainThisPluginType (const juce::String&) override { return true; }
    juce::String getNameOfPluginFromIdentifier (const juce::String& identifier) override { return identifier; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

private:
    void createPluginInstance (const juce::PluginDescription& description, double, int,
                               PluginCreationCallback callback) override;

    std::vector<PluginCreationCallback>* const pendingCreations;
};
} // namespace kelvane::test
