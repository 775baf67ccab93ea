#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace velmora
{
/**
    Keeps hosted-plug-in nodes that have left the graph until nothing can use them any more, then
    releases their resources and lets them go, on the message thread.

    A node is still in use while anything but this keeper holds a reference to it: the graph's
    render sequence that the audio thread may still be running (JUCE keeps it until the audio
    thread has moved to the new one), or a thread that is saving the hosted plug-in's state.
*/
class RetiredPluginReleaser : private juce::Timer
{
public:
    RetiredPluginReleaser() = default;
    ~RetiredPluginReleaser() override;

    /** Message thread: takes a node that has left the graph. */
    void retire (juce::AudioProcessorGraph::Node::Ptr node);

    /** Message thread: the number of nodes still waiting. */
    size_t getNumWaiting() const noexcept { return waiting.size(); }

    /** Message thread: releases and lets go of every waiting node that nothing else uses. */
    void releaseUnused();

private:
    void timerCallback() override { releaseUnused(); }

    std::vector<juce::AudioProcessorGraph::Node::Ptr> waiting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RetiredPluginReleaser)
};
} // namespace velmora
