#include "source/protocol/PropertiesOptions.h"
#include "support/BuiltPlugin.h"
#include "support/StateProcessor.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"
#include "validation/HostedEffect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using kelvane::test::HostedEffect;

/** Plays silence through the plug-in on a thread of its own until destroyed. */
class AudioThread
{
public:
    explicit AudioThread (HostedEffect& effectToPlay)
        : effect (effectToPlay)
        , thread (
              [this]
              {
                  const juce::AudioBuffer<float> silence (2, effect.getMaximumBlockSize());
                  while (! stop.load())
                  {
                      effect.process (silence);
                      ++blocks;
                  }
              })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    HostedEffect& effect;
    std::atomic<bool> stop { false };
    std::thread thread;
};

/** The plug-in's editor as a host shows it: in a window of the host's own on the desktop. */
class HostWindow
{
public:
    explicit HostWindow (HostedEffect& effect)
        : editor (effect.instance().createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;

        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
    }

    // JUCE 7.0.5's embedding of a plug-in's X window answers each resize of that window with a
    // message that holds a raw pointer to the embedding (juce_linux_XEmbedComponent.cpp:546). A
    // host that deletes the editor while such a message waits has it read freed memory, so this
    // host first takes the window off the screen and lets the waiting messages run.
    ~HostWindow()
    {
        if (editor == nullptr)
            return;

        editor->removeFromDesktop();
        kelvane::test::runMessageLoop (100);
    }

    juce::AudioProcessorEditor* get() const { return editor.get(); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

bool opensAtTheEffectsDefaultSize (const HostWindow& window)
{
    return kelvane::test::runMessageLoopUntil (
        [&] { return window.get()->getWidth() == 1500 && window.get()->getHeight() == 780; }, 5000);
}

TEST (Vst3Editor, OpensResizesAndClosesWhileProcessingTwice)
{
    HostedEffect effect;
    ASSERT_TRUE (effect.isLoaded());
    ASSERT_TRUE (effect.instance().hasEditor());
    AudioThread audio (effect);

    for (int round = 0; round < 2; ++round)
    {
        HostWindow window (effect);
        ASSERT_NE (window.get(), nullptr);
        EXPECT_TRUE (opensAtTheEffectsDefaultSize (window)) << window.get()->getBounds().toString();

        window.get()->setSize (1300, 700);
        kelvane::test::runMessageLoop (200);
        EXPECT_EQ (window.get()->getBounds().getBottomRight(), juce::Point<int> (1300, 700));

        // Back to the default, so the next round opens there again.
        window.get()->setSize (1500, 780);
        kelvane::test::runMessageLoop (200);
    }

    const auto blocksBefore = audio.blocks.load();
    kelvane::test::runMessageLoop (50);
    EXPECT_GT (audio.blocks.load(), blocksBefore) << "the audio kept running";
}

TEST (Vst3Editor, TwoEditorsAtOnce)
{
    HostedEffect first, second;
    ASSERT_TRUE (first.isLoaded() && second.isLoaded());
    AudioThread firstAudio (first), secondAudio (second);

    auto a = std::make_unique<HostWindow> (first);
    auto b = std::make_unique<HostWindow> (second);
    ASSERT_TRUE (a->get() != nullptr && b->get() != nullptr);
    EXPECT_TRUE (opensAtTheEffectsDefaultSize (*a));
    EXPECT_TRUE (opensAtTheEffectsDefaultSize (*b));

    a.reset();
    kelvane::test::runMessageLoop (100);
    b->get()->setSize (1400, 760);
    kelvane::test::runMessageLoop (200);
    EXPECT_EQ (b->get()->getBounds().getBottomRight(), juce::Point<int> (1400, 760));
}

/** Lists a plug-in in the known-plug-in list that the effect reads when it is created. */
void listForTheEffect (const juce::PluginDescription& description)
{
    juce::KnownPluginList list;
    list.addType (description);
    juce::PropertiesFile file (velmora::createPropertiesOptions ("Kelvane", ".props"));
    file.setValue ("pluginList", list.createXml().get());
    EXPECT_TRUE (file.save());
}

/** The effect's state as a VST3 host hands it over, naming the plug-in to host. */
juce::MemoryBlock hostStateNaming (const juce::String& identifier)
{
    kelvane::test::StateProcessor source;
    source.state.nonParams.hostedPluginIdentifier.set (identifier);
    juce::MemoryBlock component;
    source.state.serialize (component);
    {
        // JUCE's VST3 wrapper follows the processor's bytes with data of its own (none for an
        // effect with a bypass parameter), that data's size and a marker.
        juce::MemoryOutputStream wrapperData (component, true);
        wrapperData.writeInt64 (0);
        wrapperData.writeInt64 (0);
        wrapperData << "JUCEPrivateData";
    }

    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

// The plug-in's own copy of JUCE makes the window, so only the X server can tell.
TEST (Vst3Editor, ShowsThePluginWindowOnlyWhileAHostedEditorIsInIt)
{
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

    HostWindow window (effect);
    ASSERT_NE (window.get(), nullptr);
    ASSERT_TRUE (opensAtTheEffectsDefaultSize (window));
    kelvane::test::runMessageLoop (200);
    ASSERT_EQ (pluginWindows().size(), 1u) << "the editor puts its plug-in window on the desktop";
    EXPECT_FALSE (isShown()) << "no stray window beside the editor";

    effect.instance().setStateInformation (hostStateNaming (hosted.fileOrIdentifier).getData(),
                                           (int) hostStateNaming (hosted.fileOrIdentifier).getSize());
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil (isShown, 10000)) << "the hosted plug-in's editor is shown";

    xServer.pressCloseButton (pluginWindows().front());
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return ! isShown(); }, 5000))
        << "its close button takes it off the screen";
}
} // namespace
