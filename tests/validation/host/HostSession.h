#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvane::host
{
/**
    Drives the built Kelvane.vst3 through JUCE's VST3 hosting the way a person's host does, one
    step after another: instances made, their editors asked about, opened, resized and closed,
    states saved and restored from other threads, audio processed, plug-ins swapped in the
    effect's slot. Before each step it writes "kelvane-host: step NAME" to stderr, so the plug-in's
    own output (its copy of JUCE writes its assertions there) can be told apart by step.

    Message thread (the program's main thread).
*/
class HostSession
{
public:
    /** The two plug-in files are hosted in the effect's slot, one after the other, when every
        step runs. */
    HostSession (juce::File effectBundle, juce::File firstHostedPlugin, juce::File secondHostedPlugin);
    ~HostSession();

    /** Runs every step; returns false, having said why on stderr, when a step could not be done. */
    bool runEveryStep();

    /** Makes the instances and asks them whether they have an editor, and nothing else: the
        plug-in's own message thread then stays its message thread to the end. */
    bool runUpToTheEditorQuestion();

    /** Hosts the first plug-in file, a VST3 whose editor keeps resizing itself, in the effect's
        slot with the effect's editor open, and closes the effect's editor in the same turn of the
        event loop as a resize of the hosted editor's window arrives. */
    bool runEditorClosedRightAfterAHostedResize();

    /** Sends blocks without samples between normal ones while every parameter moves (the host's
        bypass included), then every parameter texts and values that stand for no value of it. */
    bool runOddBlocksAndValues();
    /** Hosts the two plug-in files, VST editors that record their opens and closes, in the
        effect's slot with the effect's editor open and noise playing: the first one's editor is
        shown in the effect's plug-in window and closed with that window's close button, then
        states that pick the other plug-in each time are restored the given number of times.
        Every 25 of them it reports the process's resident memory, heap in use and open
        descriptors. Fails when the plug-in window is not the one it was, is not kept above
        other windows or is not shown. */
    bool runHostedEditorSwaps (int rounds);

private:
    std::unique_ptr<juce::AudioPluginInstance> createEffect();
    bool listHostedPlugins();
    bool createInstances();
    bool askForEditors();
    bool openResizeAndCloseEditorTwice();
    bool openTwoEditorsAtOnce();
    bool saveAndRestoreStateFromOtherThreads();
    bool processWhileParametersMove();
    bool swapHostedPlugins();
    bool listHostedVst3();
    bool closeEditorRightAfterAHostedResize();
    bool sendEmptyBlocksWhileParametersMove();
    bool sendValuesThatAreNoNumbers();
    bool showCloseAndSwapHostedEditors (int rounds);
    void releaseInstances();

    juce::File effectBundle, firstHostedPlugin, secondHostedPlugin;
    juce::PluginDescription effectDescription;
    std::unique_ptr<juce::AudioPluginInstance> first, second;
};
} // namespace kelvane::host
