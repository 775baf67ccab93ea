#include "validation/host/HostSession.h"

#include "support/EffectsKnownPlugins.h"
#include "support/MessageLoop.h"
#include "support/OddParameterValues.h"
#include "support/XServer.h"
#include "validation/EditorOnDesktop.h"
#include "validation/PlayingThread.h"
#include "validation/SavedEffectState.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' own count; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace kelvane::host
{
namespace
{
    constexpr double hostSampleRate = 48000.0;
    constexpr int hostBlockSize = 256;
    constexpr int defaultWidth = 1500, defaultHeight = 780;

    // Waits are bounds on slow sanitized runs, never what a step measures.
    constexpr int loadMilliseconds = 30000;

    void announceStep (const char* name)
    {
        std::cerr << "kelvane-host: step " << name << std::endl;
    }

    bool fail (const juce::String& why)
    {
        std::cerr << "kelvane-host: failed: " << why << std::endl;
        return false;
    }

    juce::AudioBuffer<float> makeNoiseBlock (int seed)
    {
        juce::AudioBuffer<float> block (2, hostBlockSize);
        juce::Random random (seed);
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int n = 0; n < block.getNumSamples(); ++n)
                block.setSample (channel, n, random.nextFloat() - 0.5f);
        return block;
    }

    /** Plays noise through the plug-in on a thread of its own until destroyed. */
    test::PlayingThread playNoise (juce::AudioPluginInstance& plugin, int seed)
    {
        return test::PlayingThread (
            [&plugin, noise = makeNoiseBlock (seed), block = juce::AudioBuffer<float> (2, hostBlockSize)]() mutable
            {
                juce::MidiBuffer midi;
                block.makeCopyOf (noise, true);
                plugin.processBlock (block, midi);
            });
    }

    juce::var savedDocument (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        return test::readEffectDocument (state);
    }

    juce::String hostedPluginState (juce::AudioPluginInstance& plugin)
    {
        return test::nonParameterValue (savedDocument (plugin), "filterState").toString();
    }

    /** Hands the effect a state whose slot holds that plug-in (none when empty), and runs the
        message loop until the effect reports a hosted state other than the one it had. */
    bool hostInEffectsSlot (juce::AudioPluginInstance& effect, const juce::String& identifier)
    {
        auto document = savedDocument (effect);
        const auto before = test::nonParameterValue (document, "filterState").toString();
        test::setNonParameterValue (document, "filterState", juce::String());
        test::setNonParameterValue (document, "file_or_identifier", identifier);

        const auto state = test::makeHostState (document);
        effect.setStateInformation (state.getData(), (int) state.getSize());

        const auto hosted = [&]
        {
            const auto now = hostedPluginState (effect);
            return identifier.isEmpty() ? now.isEmpty() : (now.isNotEmpty() && now != before);
        };
        return test::runMessageLoopUntil (hosted, loadMilliseconds) ||
               fail ("the effect did not host \"" + identifier + "\" in its slot");
    }

    constexpr int resourceReportInterval = 25;

    long residentKilobytes()
    {
        std::ifstream status ("/proc/self/status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("VmRSS:", 0) == 0)
                return std::stol (line.substr (6));
        return -1;
    }

    /** What the allocator has handed out and not had back. A sanitizer's allocator keeps freed
        memory aside for a while, resident all the same, so there only this tells a leak. */
    size_t heapKilobytesInUse()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return __sanitizer_get_current_allocated_bytes() / 1024;
#else
        const auto info = ::mallinfo2();
        return (info.uordblks + info.hblkhd) / 1024;
#endif
    }

    long openDescriptorCount()
    {
        const std::filesystem::directory_iterator descriptors ("/proc/self/fd");
        return (long) std::distance (begin (descriptors), end (descriptors));
    }

    void reportResources (int rounds)
    {
        std::cerr << "kelvane-host: after " << rounds << " rounds: resident " << residentKilobytes() << " kB, heap "
                  << heapKilobytesInUse() << " kB, descriptors " << openDescriptorCount() << std::endl;
    }
} // namespace

HostSession::HostSession (juce::File bundle, juce::File firstPlugin, juce::File secondPlugin)
    : effectBundle (std::move (bundle))
    , firstHostedPlugin (std::move (firstPlugin))
    , secondHostedPlugin (std::move (secondPlugin))
{
}

HostSession::~HostSession()
{
    releaseInstances();
}

bool HostSession::runEveryStep()
{
    return listHostedPlugins() && createInstances() && askForEditors() && openResizeAndCloseEditorTwice() &&
           openTwoEditorsAtOnce() && saveAndRestoreStateFromOtherThreads() && processWhileParametersMove() &&
           swapHostedPlugins();
}

bool HostSession::runUpToTheEditorQuestion()
{
    return createInstances() && askForEditors();
}

bool HostSession::runEditorClosedRightAfterAHostedResize()
{
    return listHostedVst3() && createInstances() && closeEditorRightAfterAHostedResize();
}

bool HostSession::runOddBlocksAndValues()
{
    return createInstances() && sendEmptyBlocksWhileParametersMove() && sendValuesThatAreNoNumbers();
}

bool HostSession::runHostedEditorSwaps (int rounds)
{
    return listHostedPlugins() && createInstances() && showCloseAndSwapHostedEditors (rounds);
}

// The effect reads its known-plug-in list from its settings when an instance is made; a scan
// would write it there.
bool HostSession::listHostedPlugins()
{
    juce::VSTPluginFormat format;
    juce::KnownPluginList known;
    for (const auto& file : { firstHostedPlugin, secondHostedPlugin })
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, file.getFullPathName());
        if (found.isEmpty())
            return fail ("no plug-in in " + file.getFullPathName());
        known.addType (*found.getFirst());
    }

    return test::saveAsTheEffectsKnownPlugins (known) || fail ("could not write the effect's known-plug-in list");
}

bool HostSession::listHostedVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, firstHostedPlugin.getFullPathName());
    if (found.isEmpty())
        return fail ("no plug-in in " + firstHostedPlugin.getFullPathName());

    juce::KnownPluginList known;
    known.addType (*found.getFirst());
    return test::saveAsTheEffectsKnownPlugins (known) || fail ("could not write the effect's known-plug-in list");
}

std::unique_ptr<juce::AudioPluginInstance> HostSession::createEffect()
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (effectDescription, hostSampleRate, hostBlockSize, error);
    if (instance == nullptr)
    {
        fail ("could not create the effect: " + error);
        return nullptr;
    }

    instance->prepareToPlay (hostSampleRate, hostBlockSize);
    return instance;
}

bool HostSession::createInstances()
{
    announceStep ("create");
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, effectBundle.getFullPathName());
    if (found.size() != 1)
        return fail ("expected one plug-in in " + effectBundle.getFullPathName());

    effectDescription = *found.getFirst();
    first = createEffect();
    second = createEffect();
    return first != nullptr && second != nullptr;
}

// JUCE's VST3 hosting answers hasEditor() by making an editor and dropping it at once.
bool HostSession::askForEditors()
{
    announceStep ("hasEditor");
    return (first->hasEditor() && second->hasEditor()) || fail ("the effect says it has no editor");
}

bool HostSession::openResizeAndCloseEditorTwice()
{
    announceStep ("editor");
    const auto audio = playNoise (*first, 1);
    for (int round = 0; round < 2; ++round)
    {
        const test::EditorOnDesktop window (*first);
        if (window.get() == nullptr || ! window.waitForSize (defaultWidth, defaultHeight))
            return fail ("the editor did not open at its default size");

        window.get()->setSize (1300, 700);
        if (! window.waitForSize (1300, 700))
            return fail ("the editor did not take a new size");
        window.get()->setSize (defaultWidth, defaultHeight);
        test::runMessageLoop (200);
    }
    return true;
}

bool HostSession::openTwoEditorsAtOnce()
{
    announceStep ("two editors");
    const auto firstAudio = playNoise (*first, 2);
    const auto secondAudio = playNoise (*second, 3);

    auto a = std::make_unique<test::EditorOnDesktop> (*first);
    const test::EditorOnDesktop b (*second);
    if (a->get() == nullptr || b.get() == nullptr || ! a->waitForSize (defaultWidth, defaultHeight) ||
        ! b.waitForSize (defaultWidth, defaultHeight))
        return fail ("two editors did not open at their default size");

    a.reset();
    b.get()->setSize (1400, 760);
    return b.waitForSize (1400, 760) || fail ("the second editor did not take a new size");
}

// Some hosts save and restore projects on a thread of their own while the audio runs; JUCE's
// VST3 hosting then takes the message manager's lock, which the message loop here grants.
bool HostSession::saveAndRestoreStateFromOtherThreads()
{
    announceStep ("state");
    const auto audio = playNoise (*first, 4);

    juce::MemoryBlock saved;
    std::atomic<bool> done { false };
    std::thread saver (
        [&]
        {
            first->getStateInformation (saved);
            done = true;
        });
    test::runMessageLoopUntil ([&] { return done.load(); }, loadMilliseconds);
    saver.join();
    if (saved.isEmpty())
        return fail ("the effect saved nothing");

    done = false;
    std::thread restorer (
        [&]
        {
            second->setStateInformation (saved.getData(), (int) saved.getSize());
            done = true;
        });
    test::runMessageLoopUntil ([&] { return done.load(); }, loadMilliseconds);
    restorer.join();

    // The effect applies a state set off its message thread at that thread's next timer tick.
    test::runMessageLoop (200);
    return true;
}

bool HostSession::processWhileParametersMove()
{
    announceStep ("processing");
    const auto audio = playNoise (*first, 5);
    juce::Random random (6);
    for (int move = 0; move < 200; ++move)
    {
        for (auto* parameter : first->getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        test::runMessageLoop (2);
    }
    return audio.blocks() > 0 || fail ("no block was processed");
}

// VST3 hosts call the plug-in with no samples to hand over parameter changes.
bool HostSession::sendEmptyBlocksWhileParametersMove()
{
    announceStep ("empty blocks");
    juce::AudioBuffer<float> empty (2, 0), block (2, hostBlockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    for (int round = 0; round < 500; ++round)
    {
        for (auto* parameter : first->getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        first->processBlock (empty, midi);
        block.makeCopyOf (makeNoiseBlock (round), true);
        first->processBlock (block, midi);
    }
    return true;
}

// A host passes on the text a person types into its field, and what its automation holds.
bool HostSession::sendValuesThatAreNoNumbers()
{
    announceStep ("odd values");
    const auto noise = makeNoiseBlock (9);
    juce::AudioBuffer<float> block (2, hostBlockSize);
    juce::MidiBuffer midi;
    for (auto* parameter : first->getParameters())
    {
        for (const auto* text : test::oddParameterTexts)
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
        for (const auto value : test::nonFiniteParameterValues)
        {
            parameter->setValueNotifyingHost (value);
            block.makeCopyOf (noise, true);
            first->processBlock (block, midi);
        }
    }
    return true;
}

// A restored state brings a plug-in into the effect's slot, and then another. The effect's editor
// stays closed: with it open, the hosted plug-in's editor opens too, and Debian's LSP editors were
// seen to crash in their own UI thread when closed on a busy machine.
bool HostSession::swapHostedPlugins()
{
    announceStep ("hosted swap");
    for (auto* parameter : first->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    const auto audio = playNoise (*first, 7);
    return hostInEffectsSlot (*first, firstHostedPlugin.getFullPathName()) &&
           hostInEffectsSlot (*first, secondHostedPlugin.getFullPathName()) && hostInEffectsSlot (*first, {});
}

// JUCE 7.0.5's embedding of a plug-in's X window answers each resize of that window with a
// posted message that holds a raw pointer to the embedding. The host resizes the hosted editor's
// window itself, and waits without running its event loop, so the effect's copy of JUCE and the
// host's own connection to the X server both have the event waiting in their sockets. The next
// turn of the host's event loop calls the effect first (its connection has the lower file
// descriptor), which posts that message, then the host, which closes the effect's editor: after
// the message was posted, before it runs. Unlike EditorOnDesktop, this host lets no message run
// between taking the editor off the screen and deleting it.
bool HostSession::closeEditorRightAfterAHostedResize()
{
    announceStep ("hosted editor resize");
    std::unique_ptr<juce::AudioProcessorEditor> editor (first->createEditorIfNeeded());
    if (editor == nullptr)
        return fail ("the effect gave no editor");
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    auto document = savedDocument (*first);
    test::setNonParameterValue (document, "file_or_identifier", firstHostedPlugin.getFullPathName());
    const auto state = test::makeHostState (document);
    first->setStateInformation (state.getData(), (int) state.getSize());

    const test::XServer xServer;
    std::vector<unsigned long> hostedEditorWindows;
    const auto hostedEditorShown = [&]
    {
        // The effect's window for its hosted plug-in holds JUCE's embedding, which holds the
        // hosted editor's own window.
        hostedEditorWindows.clear();
        for (const auto pluginWindow : xServer.topLevelWindowsNamed ("Plugin"))
            for (const auto embedding : xServer.childrenOf (pluginWindow))
                for (const auto embedded : xServer.childrenOf (embedding))
                    hostedEditorWindows.push_back (embedded);
        return ! hostedEditorWindows.empty();
    };
    if (! test::runMessageLoopUntil (hostedEditorShown, loadMilliseconds))
        return fail ("the hosted plug-in's editor was not shown");

    // A few of the hosted editor's own resizes first, as a person sees it.
    test::runMessageLoop (300);
    for (const auto window : hostedEditorWindows)
        xServer.watchResizes (window);
    xServer.takeResizeEvents();
    for (const auto window : hostedEditorWindows)
        xServer.resize (window, 310, 210);
    std::this_thread::sleep_for (std::chrono::milliseconds (100));

    juce::LinuxEventLoop::registerFdCallback (xServer.fileDescriptor(),
                                              [&] (int)
                                              {
                                                  if (xServer.takeResizeEvents() > 0)
                                                      editor.reset();
                                              });
    const auto closed = test::runMessageLoopUntil ([&] { return editor == nullptr; }, loadMilliseconds);
    juce::LinuxEventLoop::unregisterFdCallback (xServer.fileDescriptor());
    if (! closed)
        return fail ("the hosted plug-in's editor was not resized");

    // The effect runs the messages that were waiting on a message thread of its own now.
    test::runMessageLoop (500);
    return true;
}

// With the effect's editor open, every plug-in that its slot takes has its editor shown in the
// effect's plug-in window. JUCE's VST hosting closes a plug-in's editor when the native window it
// lies in changes, after the old window is gone: a plug-in that then asks the X server about its
// own window gets an X error, which ends this host. The plug-in window must therefore keep the
// native window it was made with, while looking as it did: shown, and kept above other windows.
bool HostSession::showCloseAndSwapHostedEditors (int rounds)
{
    announceStep ("hosted editor shown");
    const auto audio = playNoise (*first, 8);
    // Closed as a careful host closes it: the plug-in lets go of the host's window before that
    // window is destroyed. (EditorOnDesktop destroys the window first, which a plug-in's copy of
    // JUCE may then ask about.)
    std::unique_ptr<juce::AudioProcessorEditor> editor (first->createEditorIfNeeded());
    if (editor == nullptr)
        return fail ("the effect gave no editor");
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    test::XServer xServer;
    xServer.ignoreOwnErrors();
    const auto windows = xServer.topLevelWindowsNamed ("Plugin");
    if (windows.size() != 1)
        return fail ("the effect's editor made no plug-in window");

    const auto pluginWindow = windows.front();
    const auto isShownOnTop = [&] (const juce::String& when)
    {
        if (! test::runMessageLoopUntil ([&] { return xServer.isViewable (pluginWindow); }, loadMilliseconds))
            return fail ("the plug-in window that the effect's editor made was not shown " + when);
        return test::runMessageLoopUntil ([&] { return xServer.isKeptAbove (pluginWindow); }, loadMilliseconds) ||
               fail ("the plug-in window was not kept above others " + when);
    };

    if (! hostInEffectsSlot (*first, firstHostedPlugin.getFullPathName()) || ! isShownOnTop ("with the first editor"))
        return false;
    // Time for whatever follows the showing, as a window made anew would.
    test::runMessageLoop (300);

    announceStep ("hosted editor closed");
    xServer.pressCloseButton (pluginWindow);
    if (! test::runMessageLoopUntil ([&] { return ! xServer.isViewable (pluginWindow); }, loadMilliseconds))
        return fail ("the plug-in window's close button did not hide it");

    announceStep ("hosted editor swaps");
    for (int round = 1; round <= rounds; ++round)
    {
        const auto& plugin = round % 2 == 1 ? secondHostedPlugin : firstHostedPlugin;
        if (! hostInEffectsSlot (*first, plugin.getFullPathName()))
            return false;
        if (round == 1 && ! isShownOnTop ("again after its close button"))
            return false;
        if (round % resourceReportInterval == 0)
            reportResources (round);
    }

    if (! isShownOnTop ("after the last state"))
        return false;

    announceStep ("editor closed");
    editor.reset();
    test::runMessageLoop (300);
    return audio.blocks() > 0 || fail ("no block was processed");
}

void HostSession::releaseInstances()
{
    announceStep ("release");
    first.reset();
    second.reset();
}
} // namespace kelvane::host
