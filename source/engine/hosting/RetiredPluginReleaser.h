#pragma once

#include "source/engine/hosting/LaterEventLoopTurn.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace velmora
{
/**
    Keeps hosted-plug-in nodes that have left the graph until nothing can use them any more, then
    releases their resources and lets them go, on the message thread.

    A node is still in use while anything but this keeper holds a reference to it: the graph's
    render sequence that the audio thread may still be running (JUCE keeps it until the audio
    thread has moved to the new one), a thread that is saving the hosted plug-in's state, or the
    plug-in's editor waiting for its deletion.

    An unused node goes in a later turn of the event loop than the one that found it unused. JUCE
    7.0.5's VST3 hosting gives a hosted plug-in a run loop that forwards the plug-in's descriptors
    to the event loop; the plug-in takes them back when its editor goes, but a callback of theirs
    that the turn had already collected still runs in it, and reads the run loop, which the
    instance deletes with itself.
*/
class RetiredPluginReleaser : private juce::Timer
{
public:
    RetiredPluginReleaser() = default;
    ~RetiredPluginReleaser() override;

    /** Message thread: takes a node that has left the graph. */
    void retire (juce::AudioProcessorGraph::Node::Ptr node);

    /** Message thread: releases every waiting node that nothing else uses, and lets it go in a
        later turn of the event loop. */
    void releaseUnused();

private:
    void timerCallback() override { releaseUnused(); }

    std::vector<juce::AudioProcessorGraph::Node::Ptr> waiting;
    LaterEventLoopTurn nextTurn; // holds the unused and released nodes until they go

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RetiredPluginReleaser)
};
} // namespace velmora
