#pragma once

#include "support/XServer.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvane::host
{
/**
    Closes the effect's editor, with the editor of a plug-in in its slot shown, in one of the gaps
    that input and the effect's own messages leave, then releases the effect as a host does when it
    quits. The gaps:
    - "open-click": a click on OPEN still waits in the effect's X connection;
    - "handle-right-click": a right-click on the equaliser's band handle waits there;
    - "deactivate": DEACTIVATE was clicked, and the hosted editor's posted deletion has not run;
    - "another-plugin": another plug-in was picked in the list, the same;
    - "inside-effect-message": the host closes the editor inside a message of the effect's own,
      from which the effect tells the host of a changed parameter.

    The hosted plug-in is a VST3 of JUCE's, whose editor waits for its own message thread when it
    goes. The input is a person's, through the X server's test extension, at the places where the
    effect's default layout puts the controls, its window at the screen's top left. Each step
    writes "kelvane-host: step NAME" to stderr. Message thread.
*/
class EditorCloseGaps
{
public:
    EditorCloseGaps (juce::File effectBundle, juce::File hostedVst3);
    ~EditorCloseGaps();

    static const juce::StringArray& gapNames();

    /** Runs the named gap; false, having said why on stderr, when a step could not be done. */
    bool run (const juce::String& gap);

private:
    bool listHostedPlugins();
    bool createEffect();
    bool openEditorHostingThePlugin();
    void showPluginList();
    bool closeWithInputWaiting();
    bool closeBeforeTheEffectsMessagesRun();
    bool closeInsideTheEffectsMessage();
    void releaseEffect();

    juce::File effectBundle, hostedVst3;
    test::XServer xServer;
    std::unique_ptr<juce::AudioPluginInstance> effect;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace kelvane::host
