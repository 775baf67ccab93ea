#include "source/editor/OpeningSizeHold.h"
#include "support/BuiltPlugin.h"
#include "support/EffectsKnownPlugins.h"
#include "support/LeakCheckAtExit.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"
#include "validation/EditorOnDesktop.h"
#include "validation/HostedEffect.h"
#include "validation/PlayingThread.h"
#include "validation/SavedEffectState.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::EditorOnDesktop;
using kelvane::test::HostedEffect;
using kelvane::test::PlayingThread;

/** Plays silence through the effect until destroyed. */
PlayingThread playSilence (HostedEffect& effect)
{
    return PlayingThread ([&effect, silence = juce::AudioBuffer<float> (2, effect.getMaximumBlockSize())]
                          { effect.process (silence); });
}

bool opensAtTheEffectsDefaultSize (const EditorOnDesktop& window)
{
    return window.waitForSize (1500, 780);
}

TEST (Vst3Editor, OpensResizesAndClosesWhileProcessingTwice)
{
    HostedEffect effect;
    ASSERT_TRUE (effect.isLoaded());
    ASSERT_TRUE (effect.instance().hasEditor());
    const auto audio = playSilence (effect);

    for (int round = 0; round < 2; ++round)
    {
        EditorOnDesktop window (effect.instance());
        ASSERT_NE (window.get(), nullptr);
        EXPECT_TRUE (opensAtTheEffectsDefaultSize (window)) << window.get()->getBounds().toString();

        window.get()->setSize (1300, 700);
        kelvane::test::runMessageLoop (200);
        EXPECT_EQ (window.get()->getBounds().getBottomRight(), juce::Point<int> (1300, 700));

        // Back to the default, so the next round opens there again.
        window.get()->setSize (1500, 780);
        kelvane::test::runMessageLoop (200);
    }

    const auto blocksBefore = audio.blocks();
    kelvane::test::runMessageLoop (50);
    EXPECT_GT (audio.blocks(), blocksBefore) << "the audio kept running";
}

TEST (Vst3Editor, TwoEditorsAtOnce)
{
    HostedEffect first, second;
    ASSERT_TRUE (first.isLoaded() && second.isLoaded());
    const auto firstAudio = playSilence (first);
    const auto secondAudio = playSilence (second);

    auto a = std::make_unique<EditorOnDesktop> (first.instance());
    auto b = std::make_unique<EditorOnDesktop> (second.instance());
    ASSERT_TRUE (a->get() != nullptr && b->get() != nullptr);
    EXPECT_TRUE (opensAtTheEffectsDefaultSize (*a));
    EXPECT_TRUE (opensAtTheEffectsDefaultSize (*b));

    a.reset();
    kelvane::test::runMessageLoop (100);
    b->get()->setSize (1400, 760);
    kelvane::test::runMessageLoop (200);
    EXPECT_EQ (b->get()->getBounds().getBottomRight(), juce::Point<int> (1400, 760));
}

/** The window size stored in the effect's state, as its host would save it. */
juce::Point<int> storedEditorSize (juce::AudioPluginInstance& effect)
{
    juce::MemoryBlock saved;
    effect.getStateInformation (saved);
    const auto size = kelvane::test::nonParameterValue (kelvane::test::readEffectDocument (saved), "editor_bounds");
    return size.size() == 2 ? juce::Point<int> (size[0], size[1]) : juce::Point<int>();
}

// The fault seen in a host: a window manager framed the host's window at the size JUCE creates
// windows with before the size the host asked for took effect; the wrapper handed that size on,
// raised to the minimum, and the editor stored it and stayed squeezed.
TEST (Vst3Editor, AHostWindowFramedAtItsCreationSizeLeavesTheEditorAtItsOwnSize)
{
    HostedEffect effect;
    ASSERT_TRUE (effect.isLoaded());
    EditorOnDesktop window (effect.instance());
    ASSERT_NE (window.get(), nullptr);
    ASSERT_TRUE (opensAtTheEffectsDefaultSize (window));

    // What the host's window does with its content when the window manager frames it at 128 by 128.
    window.get()->setSize (128, 128);
    EXPECT_TRUE (opensAtTheEffectsDefaultSize (window)) << window.get()->getBounds().toString();
    EXPECT_EQ (storedEditorSize (effect.instance()), juce::Point<int> (1500, 780));

    // Once open, a host's resize to the minimum is the host's choice.
    kelvane::test::runMessageLoop ((int) velmora::OpeningSizeHold::holdMilliseconds + 200);
    window.get()->setSize (1160, 480);
    kelvane::test::runMessageLoop (200);
    EXPECT_EQ (window.get()->getBounds().getBottomRight(), juce::Point<int> (1160, 480));
    EXPECT_EQ (storedEditorSize (effect.instance()), juce::Point<int> (1160, 480));
}

/** Lists a plug-in in the known-plug-in list that the effect reads when it is created. */
void listForTheEffect (const juce::PluginDescription& description)
{
    juce::KnownPluginList list;
    list.addType (description);
    EXPECT_TRUE (kelvane::test::saveAsTheEffectsKnownPlugins (list));
}

/** The effect's own state as its host saves it, now naming the plug-in to host. */
juce::MemoryBlock hostStateNaming (juce::AudioPluginInstance& effect, const juce::String& identifier)
{
    juce::MemoryBlock saved;
    effect.getStateInformation (saved);
    auto document = kelvane::test::readEffectDocument (saved);
    kelvane::test::setNonParameterValue (document, "file_or_identifier", identifier);
    return kelvane::test::makeHostState (document);
}

// The plug-in's own copy of JUCE makes the window, so only the X server can tell.
TEST (Vst3Editor, ShowsThePluginWindowOnlyWhileAHostedEditorIsInIt)
{
    // Once the built VST3 has hosted another JUCE plug-in's editor, LeakSanitizer's thread
    // stopper was seen to crash at this process's exit (signal 11 inside the stopper, after the
    // test had passed; no leak was reported).
    kelvane::test::skipLeakCheckAtExit();
    const auto hosted = kelvane::test::describeVst3 (kelvane::test::resizingEditorBundle());
    listForTheEffect (hosted);
    HostedEffect effect;
    ASSERT_TRUE (effect.isLoaded());
    kelvane::test::XServer xServer;
    const auto pluginWindows = [&] { return xServer.topLevelWindowsNamed ("Plugin"); };
    const auto isShown = [&]
    {
        const auto windows = pluginWindows();
        return windows.size() == 1 && xServer.isViewable (windows.front());
    };

    EditorOnDesktop window (effect.instance());
    ASSERT_NE (window.get(), nullptr);
    ASSERT_TRUE (opensAtTheEffectsDefaultSize (window));
    kelvane::test::runMessageLoop (200);
    ASSERT_EQ (pluginWindows().size(), 1u) << "the editor puts its plug-in window on the desktop";
    EXPECT_FALSE (isShown()) << "no stray window beside the editor";

    const auto naming = hostStateNaming (effect.instance(), hosted.fileOrIdentifier);
    effect.instance().setStateInformation (naming.getData(), (int) naming.getSize());
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil (isShown, 10000)) << "the hosted plug-in's editor is shown";

    xServer.pressCloseButton (pluginWindows().front());
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return ! isShown(); }, 5000))
        << "its close button takes it off the screen";
}
} // namespace
