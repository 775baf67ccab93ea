/*
 * Delivers parameter changes to listeners on the message thread or the audio thread. Each
 * parameter gets an observer that, on any thread, raises an atomic flag for the audio side and,
 * when already on the message thread, calls the message-thread signal at once. A timer catches
 * changes made elsewhere by comparing each value with the last one its message-thread listeners
 * saw. The audio thread drains the flags at block start under a try-lock. Audio-thread connections
 * hold only a weak reference to that shared part, so they may be destroyed after the listeners.
 */
#include "kit/state/ParameterListeners.h"

namespace kit
{
/** Catches one parameter's change notifications, on whichever thread sets the parameter. */
class ParameterListeners::ParameterObserver : private juce::AudioProcessorParameter::Listener
{
public:
    ParameterObserver (ParameterListeners& ownerToNotify, juce::RangedAudioParameter& observed, size_t indexInOwner)
        : owner (ownerToNotify)
        , parameter (observed)
        , index (indexInOwner)
    {
        // The observer registers here and unregisters in its destructor, so it must not outlive
        // the parameter.
        parameter.addListener (this);
    }

    ~ParameterObserver() override { parameter.removeListener (this); }

private:
    // Both arguments are ignored: this object's own index identifies the parameter, and the value
    // is reread when listeners are called.
    void parameterValueChanged (int, float) override { owner.parameterChanged (index); }
    void parameterGestureChanged (int, bool) override {}

    ParameterListeners& owner;
    juce::RangedAudioParameter& parameter;
    const size_t index;
};

/**
    The audio-thread side: per parameter a change flag (set from any thread, cleared by the audio
    thread) and a signal. The message thread changes the signals only under the lock; the audio
    thread only tries the lock, and when it is taken leaves the flags for the next block.
    Shared with the connections, which may outlive the listeners.
*/
struct ParameterListeners::AudioThreadListeners
{
    // One flag and one signal per parameter, sized once and never reallocated; the array form
    // value-initializes, so every flag starts false.
    explicit AudioThreadListeners (size_t numParameters)
        : changed (std::make_unique<std::atomic<bool>[]> (numParameters))
        , signals (std::make_unique<Signal<>[]> (numParameters))
    {
    }

    juce::SpinLock lock;
    std::unique_ptr<std::atomic<bool>[]> changed;
    std::unique_ptr<Signal<>[]> signals;
};

ParameterListeners::ParameterListeners (const ParamHolder& holder)
{
    holder.doForAllParameters (
        [this] (juce::RangedAudioParameter& parameter, size_t)
        {
            parameters.push_back (&parameter);
            // Starting values, so the first poll reports only later changes.
            lastSeenValues.push_back (parameter.getValue());
            messageThreadSignals.push_back (std::make_unique<Signal<>>());
        });

    // Built after the list is complete so it is sized to the final count; observers come last,
    // once every array they index exists.
    audioThreadListeners = std::make_shared<AudioThreadListeners> (parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        observers.push_back (std::make_unique<ParameterObserver> (*this, *parameters[i], i));

    startTimer (pollingIntervalMilliseconds);
}

ParameterListeners::~ParameterListeners()
{
    stopTimer();
}

ScopedConnection ParameterListeners::addParameterListener (const juce::RangedAudioParameter& parameter,
                                                           ParameterListenerThread thread,
                                                           std::function<void()> listener)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    const auto found = std::find (parameters.begin(), parameters.end(), &parameter);
    if (found == parameters.end())
    {
        jassertfalse; // not one of this state's parameters
        return {};
    }

    const auto index = (size_t) std::distance (parameters.begin(), found);
    if (thread == ParameterListenerThread::AudioThread)
        return addAudioThreadListener (index, std::move (listener));

    return messageThreadSignals[index]->connect (std::move (listener));
}

ScopedConnection ParameterListeners::addAudioThreadListener (size_t index, std::function<void()> listener)
{
    // The inner connection is shared with the returned connection's callback, which disconnects
    // under the spin lock so no signal is changed mid-call; once the shared part is gone it does
    // nothing.
    auto connection = std::make_shared<ScopedConnection>();
    {
        const juce::SpinLock::ScopedLockType lock (audioThreadListeners->lock);
        *connection = audioThreadListeners->signals[index].connect (std::move (listener));
    }

    return ScopedConnection { [weakListeners = std::weak_ptr<AudioThreadListeners> (audioThreadListeners), connection]
                              {
                                  if (auto listeners = weakListeners.lock())
                                  {
                                      const juce::SpinLock::ScopedLockType lock (listeners->lock);
                                      connection->disconnect();
                                  }
                              } };
}

void ParameterListeners::updateBroadcastersFromMessageThread()
{
    JUCE_ASSERT_MESSAGE_THREAD
    broadcastChangedParameters (true);
}

void ParameterListeners::callAudioThreadBroadcasters() noexcept
{
    auto& listeners = *audioThreadListeners;
    // Never waits: if the message thread holds the lock, this block skips and the flags stay set
    // for the next one.
    const juce::SpinLock::ScopedTryLockType lock (listeners.lock);
    if (! lock.isLocked())
        return;

    for (size_t i = 0; i < parameters.size(); ++i)
        if (listeners.changed[i].exchange (false, std::memory_order_acq_rel))
            listeners.signals[i]();
}

void ParameterListeners::timerCallback()
{
    // Changes made on other threads; their audio-thread listeners were queued when they happened.
    broadcastChangedParameters (false);
}

// For example, a value changed elsewhere from 0.2 to 0.5 differs from lastSeen 0.2, so listeners
// run and lastSeen becomes 0.5; a change and change back between two polls goes unreported.
void ParameterListeners::broadcastChangedParameters (bool alsoQueueAudioThreadListeners)
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i]->getValue() == lastSeenValues[i])
            continue;

        // Only the explicit update raises the audio flags here; timer polls leave them alone
        // because the observer raised them when the change happened.
        if (alsoQueueAudioThreadListeners)
            audioThreadListeners->changed[i].store (true, std::memory_order_release);
        callMessageThreadListeners (i);
    }
}

void ParameterListeners::parameterChanged (size_t index)
{
    audioThreadListeners->changed[index].store (true, std::memory_order_release);

    // Off the message thread only the flag is raised, and lastSeenValues stays message-thread
    // only; the timer calls the listeners later.
    if (juce::MessageManager::existsAndIsCurrentThread())
        callMessageThreadListeners (index);
}

void ParameterListeners::callMessageThreadListeners (size_t index)
{
    // Recorded before calling, so the next poll does not report this change again.
    lastSeenValues[index] = parameters[index]->getValue();
    (*messageThreadSignals[index])();
}
} // namespace kit
