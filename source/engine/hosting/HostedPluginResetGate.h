#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <mutex>

namespace velmora
{
/**
    Keeps a host's reset of the hosted plug-in apart from its preparation and release, so that no
    two threads ever call one hosted instance's reset, prepareToPlay or releaseResources at once
    (a plug-in switched off and on from two threads at once does not survive it).

    A reset may come from any thread, the audio thread included, and never waits: it is skipped
    while the gate is closed or another reset runs, since a preparation resets the plug-in
    anyway. Whoever prepares or releases the hosted plug-in closes the gate first, which waits
    for a reset under way to finish.
*/
class HostedPluginResetGate
{
public:
    /** Any thread, never waits: resets the processor unless the gate is closed or another reset
        runs. True when it reset. */
    bool tryReset (juce::AudioProcessor& hosted);

    /** Closes the gate while it lives; closings nest. */
    class ScopedClose
    {
    public:
        explicit ScopedClose (HostedPluginResetGate& gate);
        ~ScopedClose();

        ScopedClose (const ScopedClose&) = delete;
        ScopedClose& operator= (const ScopedClose&) = delete;

    private:
        HostedPluginResetGate& gate;
    };

    /** Closes the gate until the message thread has handled every message posted before this
        call (work that JUCE's graph defers to it); on the message thread only for the call. */
    void closeUntilMessagesHandled();

private:
    struct Shared
    {
        std::mutex callLock; // held by a reset while it runs, and by a closing while it counts itself
        int closings = 0;    // guarded by callLock

        void close();
        void open();
    };

    // Shared with a posted reopening, which may run after the gate has gone.
    const std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};
} // namespace velmora
