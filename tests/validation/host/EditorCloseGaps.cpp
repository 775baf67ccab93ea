#include "validation/host/EditorCloseGaps.h"

#include "support/EffectsKnownPlugins.h"
#include "support/MessageLoop.h"
#include "validation/SavedEffectState.h"

#include <atomic>
#include <fcntl.h>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace kelvane::host
{
namespace closeGaps
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // Waits are bounds on slow sanitized runs, never what a step measures.
    constexpr int loadLimitMilliseconds = 30000;
    // Long enough for the X server to have written the input's events into every connection's
    // socket, which no event loop runs meanwhile.
    constexpr auto socketsFilled = std::chrono::milliseconds (100);

    // Where the effect's default layout (1500 by 780) puts what the person clicks, in its window.
    constexpr int left = 1, right = 3;
    const juce::Point<int> pluginsButton { 1446, 25 }; // the toolbar's PLUGINS, the list hidden
    const juce::Point<int> openButton { 1135, 25 };    // the loader's OPEN, the list shown
    const juce::Point<int> deactivateButton { 1219, 25 };
    const juce::Point<int> firstListRow { 1200, 82 }; // below the list's 22-pixel header
    const juce::Point<int> bandHandle { 805, 285 };   // 1 kHz and 0 dB on the 1500 by 505 plot at y 50

    // Sorted above the hosted plug-in in the list; no file behind it, so picking it loads nothing.
    constexpr auto otherPluginName = "AAA Other";

    int aboveEveryOpenDescriptor()
    {
        int highest = 0;
        for (const auto& entry :
             juce::File ("/proc/self/fd").findChildFiles (juce::File::findFilesAndDirectories, false))
            highest = std::max (highest, entry.getFileName().getIntValue());
        return highest + 1;
    }

    void announce (const char* step)
    {
        std::cerr << "kelvane-host: step " << step << std::endl;
    }

    bool failWith (const juce::String& why)
    {
        std::cerr << "kelvane-host: failed: " << why << std::endl;
        return false;
    }

    juce::var documentOf (juce::AudioPluginInstance& effect)
    {
        juce::MemoryBlock state;
        effect.getStateInformation (state);
        return test::readEffectDocument (state);
    }

    void setHostedPlugin (juce::AudioPluginInstance& effect, const juce::String& identifier)
    {
        auto document = documentOf (effect);
        test::setNonParameterValue (document, "file_or_identifier", identifier);
        const auto state = test::makeHostState (document);
        effect.setStateInformation (state.getData(), (int) state.getSize());
    }

    /** Calls back when the effect tells its host of a changed parameter, once armed. */
    class ParameterChangeWatch : public juce::AudioProcessorListener
    {
    public:
        explicit ParameterChangeWatch (std::function<void()> onChange)
            : callback (std::move (onChange))
        {
        }

        bool armed = false;

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            if (std::exchange (armed, false))
                callback();
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::function<void()> callback;
    };
} // namespace closeGaps

EditorCloseGaps::EditorCloseGaps (juce::File bundle, juce::File hosted)
    : effectBundle (std::move (bundle))
    , hostedVst3 (std::move (hosted))
{
}

EditorCloseGaps::~EditorCloseGaps()
{
    releaseEffect();
}

const juce::StringArray& EditorCloseGaps::gapNames()
{
    static const juce::StringArray names { "open-click", "handle-right-click", "deactivate", "another-plugin",
                                           "inside-effect-message" };
    return names;
}

bool EditorCloseGaps::run (const juce::String& gap)
{
    if (! listHostedPlugins() || ! createEffect() || ! openEditorHostingThePlugin())
        return false;

    closeGaps::announce ("hosted editor close");
    if (gap == "open-click")
    {
        showPluginList();
        xServer.click (closeGaps::openButton.x, closeGaps::openButton.y, closeGaps::left);
        return closeWithInputWaiting();
    }
    if (gap == "handle-right-click")
    {
        xServer.click (closeGaps::bandHandle.x, closeGaps::bandHandle.y, closeGaps::right);
        return closeWithInputWaiting();
    }
    if (gap == "deactivate")
    {
        showPluginList();
        xServer.click (closeGaps::deactivateButton.x, closeGaps::deactivateButton.y, closeGaps::left);
        return closeBeforeTheEffectsMessagesRun();
    }
    if (gap == "another-plugin")
    {
        showPluginList();
        xServer.click (closeGaps::firstListRow.x, closeGaps::firstListRow.y, closeGaps::left, 2);
        return closeBeforeTheEffectsMessagesRun();
    }
    return closeInsideTheEffectsMessage();
}

// The effect reads its known-plug-in list from its settings when an instance is made.
bool EditorCloseGaps::listHostedPlugins()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, hostedVst3.getFullPathName());
    if (found.isEmpty())
        return closeGaps::failWith ("no plug-in in " + hostedVst3.getFullPathName());

    juce::KnownPluginList known;
    known.addType (*found.getFirst());
    auto other = *found.getFirst();
    other.name = closeGaps::otherPluginName;
    other.fileOrIdentifier = hostedVst3.getSiblingFile ("Other.vst3").getFullPathName();
    other.uniqueId = other.deprecatedUid = other.uniqueId + 1;
    known.addType (other);
    return test::saveAsTheEffectsKnownPlugins (known) ||
           closeGaps::failWith ("could not write the effect's known-plug-in list");
}

bool EditorCloseGaps::createEffect()
{
    closeGaps::announce ("create");
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, effectBundle.getFullPathName());
    if (found.size() != 1)
        return closeGaps::failWith ("expected one plug-in in " + effectBundle.getFullPathName());

    juce::String error;
    effect =
        format.createInstanceFromDescription (*found.getFirst(), closeGaps::sampleRate, closeGaps::blockSize, error);
    if (effect == nullptr)
        return closeGaps::failWith ("could not create the effect: " + error);
    effect->prepareToPlay (closeGaps::sampleRate, closeGaps::blockSize);
    return true;
}

// The effect's editor in a window of the host's at the screen's top left, above every other
// window, with the hosted plug-in's editor shown in the effect's window for it.
bool EditorCloseGaps::openEditorHostingThePlugin()
{
    closeGaps::announce ("hosted editor open");
    editor.reset (effect->createEditorIfNeeded());
    if (editor == nullptr)
        return closeGaps::failWith ("the effect gave no editor");
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    closeGaps::setHostedPlugin (*effect, hostedVst3.getFullPathName());

    const auto hostedEditorShown = [&]
    {
        for (const auto pluginWindow : xServer.topLevelWindowsNamed ("Plugin"))
            for (const auto embedding : xServer.childrenOf (pluginWindow))
                if (! xServer.childrenOf (embedding).empty())
                    return true;
        return false;
    };
    if (! test::runMessageLoopUntil (hostedEditorShown, closeGaps::loadLimitMilliseconds))
        return closeGaps::failWith ("the hosted plug-in's editor was not shown");

    // The window for the hosted editor comes on top; the person's clicks go to the effect's.
    editor->toFront (false);
    test::runMessageLoop (300);
    return true;
}

void EditorCloseGaps::showPluginList()
{
    xServer.click (closeGaps::pluginsButton.x, closeGaps::pluginsButton.y, closeGaps::left);
    test::runMessageLoop (500);
}

// The host closes the editor before its event loop turns again: the input's events wait in the
// effect's connection. Meanwhile another program keeps moving a window of its own, so the
// effect's connection, which watches the desktop's windows, has events in its socket whenever
// anything looks at it while the editor closes, even after it read everything up to a round trip.
bool EditorCloseGaps::closeWithInputWaiting()
{
    std::atomic<bool> closing { true };
    std::thread otherProgram (
        [&]
        {
            const test::XServer ownConnection;
            while (closing)
                ownConnection.nudgeOwnWindow();
        });

    std::this_thread::sleep_for (closeGaps::socketsFilled);
    editor.reset();
    closing = false;
    otherProgram.join();
    test::runMessageLoop (300);
    return true;
}

// The host closes the editor from a descriptor of its own that is ready at once, opened above
// every descriptor of the effect and its hosted plug-in: the event loop's next turn calls the
// effect's connection first, which takes the click (its events are in its socket by then) and
// posts what follows from it, then the host's descriptor, which closes the editor before the
// effect's message queue, which that turn had not collected, runs again.
bool EditorCloseGaps::closeBeforeTheEffectsMessagesRun()
{
    std::this_thread::sleep_for (closeGaps::socketsFilled);

    int ends[2] {};
    if (::pipe (ends) != 0)
        return closeGaps::failWith ("no pipe");
    const auto readyDescriptor = ::fcntl (ends[0], F_DUPFD_CLOEXEC, closeGaps::aboveEveryOpenDescriptor());
    [[maybe_unused]] const auto written = ::write (ends[1], "x", 1);

    juce::LinuxEventLoop::registerFdCallback (readyDescriptor, [&] (int) { editor.reset(); });
    const auto closed = test::runMessageLoopUntil ([&] { return editor == nullptr; }, closeGaps::loadLimitMilliseconds);
    juce::LinuxEventLoop::unregisterFdCallback (readyDescriptor);
    for (const auto descriptor : { readyDescriptor, ends[0], ends[1] })
        ::close (descriptor);

    test::runMessageLoop (300);
    return closed || closeGaps::failWith ("the host's descriptor was not called");
}

// The effect takes a state naming a plug-in it does not list, which posts its load; the load
// tells the host of a changed parameter, and the host closes the effect's editor then, inside the
// effect's message.
bool EditorCloseGaps::closeInsideTheEffectsMessage()
{
    closeGaps::ParameterChangeWatch watch ([&] { editor.reset(); });
    effect->addListener (&watch);
    closeGaps::setHostedPlugin (*effect, hostedVst3.getSiblingFile ("NotListed.vst3").getFullPathName());
    watch.armed = true;

    const auto closed = test::runMessageLoopUntil ([&] { return editor == nullptr; }, closeGaps::loadLimitMilliseconds);
    effect->removeListener (&watch);
    test::runMessageLoop (300);
    return closed || closeGaps::failWith ("the effect did not tell of its load");
}

void EditorCloseGaps::releaseEffect()
{
    closeGaps::announce ("release");
    editor.reset();
    effect.reset();
}
} // namespace kelvane::host
