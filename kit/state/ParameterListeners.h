#pragma once

#include "kit/state/ParamHolder.h"
#include "kit/state/Signal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

namespace kit
{
/** Where a parameter listener is called. */
enum class ParameterListenerThread
{
    MessageThread,
    AudioThread
};

/**
    Tells listeners about parameter changes on the thread they ask for.

    Message-thread listeners are called at once for a change made on the message thread, and
    otherwise by a polling timer on the message thread. Audio-thread listeners are called at the
    start of the next block, from callAudioThreadBroadcasters(), without locking, waiting or
    allocating. Created and destroyed on the message thread, after the parameters exist and
    before they go.
*/
class ParameterListeners : private juce::Timer
{
public:
    explicit ParameterListeners (const ParamHolder& parameters);
    ~ParameterListeners() override;

    /** Calls listener after every change of the parameter, on the given thread; the listening ends
        with the returned connection. Message thread, or a thread that holds the message manager's
        lock: a plug-in wrapper builds and deletes an editor on the host's thread under that lock,
        which keeps the message thread, and with it the polling timer, waiting. An audio-thread
        listener must not connect or disconnect listeners itself. */
    [[nodiscard]] ScopedConnection addParameterListener (const juce::RangedAudioParameter& parameter,
                                                         ParameterListenerThread thread,
                                                         std::function<void()> listener);

    /** Calls the message-thread listeners of every parameter whose value differs from the one
        they last saw, and queues its audio-thread listeners for the next block. Message thread. */
    void updateBroadcastersFromMessageThread();

    /** Calls the audio-thread listeners of the parameters changed since the last call. Audio thread,
        at the start of every block. */
    void callAudioThreadBroadcasters() noexcept;

    static constexpr int pollingIntervalMilliseconds = 20;

private:
    class ParameterObserver;
    struct AudioThreadListeners;

    void timerCallback() override;
    void broadcastChangedParameters (bool alsoQueueAudioThreadListeners);
    void parameterChanged (size_t index);
    void callMessageThreadListeners (size_t index);
    ScopedConnection addAudioThreadListener (size_t index, std::function<void()> listener);

    std::vector<juce::RangedAudioParameter*> parameters;         // fixed after construction
    std::vector<float> lastSeenValues;                           // message thread only
    std::vector<std::unique_ptr<Signal<>>> messageThreadSignals; // message thread only
    std::shared_ptr<AudioThreadListeners> audioThreadListeners;  // see AudioThreadListeners
    std::vector<std::unique_ptr<ParameterObserver>> observers;   // fixed after construction

    JUCE_DECLARE_NON_COPYABLE (ParameterListeners)
};
} // namespace kit
