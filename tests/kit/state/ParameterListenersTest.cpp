/*
 * Checks ParameterListeners over two parameters. Message-thread listeners are called at once for a
 * change made on the message thread, and from a polling timer for a change made elsewhere.
 * Audio-thread listeners run only inside callAudioThreadBroadcasters, once for any number of
 * changes between calls. updateBroadcastersFromMessageThread picks up changes made without
 * notification. Ended connections are never called, and connecting from another thread is accepted
 * only while that thread holds the MessageManagerLock.
 */
#include "kit/state/ParameterListeners.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
// Two parameters, so a test can show that changing one leaves the other's listeners quiet.
struct TwoParameters : kit::ParamHolder
{
    TwoParameters() { add (level, enabled); }

    kit::OwnedParameter<kit::FloatParameter> level { juce::ParameterID { "level", 100 }, "Level",
                                                     juce::NormalisableRange<float> { 0.0f, 1.0f }, 0.0f };
    kit::OwnedParameter<kit::BoolParameter> enabled { juce::ParameterID { "enabled", 100 }, "Enabled", false };
};

// Members initialise in declaration order, so the parameters exist before the listeners, and the
// listeners exist before the two connections that register with them; both connections listen to
// level only.
class ParameterListenersTest : public ::testing::Test
{
protected:
    TwoParameters parameters;
    kit::ParameterListeners listeners { parameters };
    int messageThreadCalls = 0;
    int audioThreadCalls = 0;
    // Set if the message-thread listener ever runs on any thread other than the message thread.
    bool calledOffTheMessageThread = false;

    kit::ScopedConnection messageConnection =
        listeners.addParameterListener (*parameters.level, kit::ParameterListenerThread::MessageThread,
                                        [this]
                                        {
                                            ++messageThreadCalls;
                                            calledOffTheMessageThread |=
                                                ! juce::MessageManager::existsAndIsCurrentThread();
                                        });

    kit::ScopedConnection audioConnection = listeners.addParameterListener (
        *parameters.level, kit::ParameterListenerThread::AudioThread, [this] { ++audioThreadCalls; });

    // Makes the change on a new thread and joins it, so the change comes from outside the message
    // thread.
    void setLevelFromAnotherThread (float value)
    {
        std::thread host ([this, value] { parameters.level->setValueNotifyingHost (value); });
        host.join();
    }
};

TEST_F (ParameterListenersTest, MessageThreadChangeCallsMessageListenerAtOnce)
{
    parameters.level->setValueNotifyingHost (0.3f);
    // The change is made on the message thread here, so the listener has already run by the time
    // setValueNotifyingHost returns.
    EXPECT_EQ (messageThreadCalls, 1);

    // Three polling intervals give the timer time to fire more than once.
    kelvane::test::runMessageLoop (3 * kit::ParameterListeners::pollingIntervalMilliseconds);
    EXPECT_EQ (messageThreadCalls, 1) << "the polling timer must not repeat a change already told";
}

TEST_F (ParameterListenersTest, OtherThreadChangeReachesMessageListenerFromTheTimer)
{
    setLevelFromAnotherThread (0.6f);
    // A change from another thread is not passed on synchronously.
    EXPECT_EQ (messageThreadCalls, 0);

    // Waits up to 1000 ms for the timer to pass the change on.
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil ([this] { return messageThreadCalls == 1; }, 1000));
    EXPECT_FALSE (calledOffTheMessageThread);
}

TEST_F (ParameterListenersTest, AudioListenerIsCalledAtTheNextBlockOnly)
{
    setLevelFromAnotherThread (0.6f);
    // Two changes before any block, one from another thread and one from here.
    parameters.level->setValueNotifyingHost (0.7f);
    EXPECT_EQ (audioThreadCalls, 0);

    // Called from a thread other than the message thread, as a processing block would be.
    std::thread audio ([this] { listeners.callAudioThreadBroadcasters(); });
    audio.join();
    EXPECT_EQ (audioThreadCalls, 1) << "changes between two blocks are told once";

    // A second call with no change in between calls no one.
    listeners.callAudioThreadBroadcasters();
    EXPECT_EQ (audioThreadCalls, 1);
}

TEST_F (ParameterListenersTest, ListenersOfOtherParametersStayQuiet)
{
    parameters.enabled->setValueNotifyingHost (1.0f);
    listeners.callAudioThreadBroadcasters();
    kelvane::test::runMessageLoop (3 * kit::ParameterListeners::pollingIntervalMilliseconds);

    EXPECT_EQ (messageThreadCalls, 0);
    EXPECT_EQ (audioThreadCalls, 0);
}

TEST_F (ParameterListenersTest, RefreshTellsBothSidesOfChangesMadeWithoutNotification)
{
    // setValue through the base class changes the value without notifying anyone, so only the
    // refresh below finds the change; the refresh calls the message listener at once and leaves
    // the audio side for the next block.
    static_cast<juce::AudioProcessorParameter&> (*parameters.level).setValue (0.4f);
    listeners.updateBroadcastersFromMessageThread();
    EXPECT_EQ (messageThreadCalls, 1);

    listeners.callAudioThreadBroadcasters();
    EXPECT_EQ (audioThreadCalls, 1);

    // A second refresh with no new change calls nothing.
    listeners.updateBroadcastersFromMessageThread();
    EXPECT_EQ (messageThreadCalls, 1);
}

TEST_F (ParameterListenersTest, EndedConnectionsAreNotCalled)
{
    messageConnection.disconnect();
    audioConnection.disconnect();

    parameters.level->setValueNotifyingHost (0.9f);
    listeners.callAudioThreadBroadcasters();

    EXPECT_EQ (messageThreadCalls, 0);
    EXPECT_EQ (audioThreadCalls, 0);
}

// A plug-in wrapper builds an editor (whose controls connect here) on the host's thread while it
// holds the message manager's lock, which keeps the message thread and its timer waiting.
TEST_F (ParameterListenersTest, AThreadHoldingTheMessageManagerLockMayConnect)
{
    int calls = 0;
    kit::ScopedConnection connection;
    // Atomic because the wrapper thread writes it while the message loop reads it.
    std::atomic<bool> connected { false };
    std::thread wrapper (
        [&]
        {
            const juce::MessageManagerLock lock;
            connection = listeners.addParameterListener (*parameters.enabled,
                                                         kit::ParameterListenerThread::MessageThread, [&] { ++calls; });
            connected = true;
        });
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return connected.load(); }, 5000));
    wrapper.join();

    // A listener connected from the other thread still fires for later changes made on the message
    // thread.
    parameters.enabled->setValueNotifyingHost (1.0f);
    EXPECT_EQ (calls, 1);
}

TEST_F (ParameterListenersTest, AThreadWithoutTheMessageManagerLockMayNotConnect)
{
    kit::ScopedConnection connection;
    // Passes only if the connect attempt, on whatever thread, raises exactly one non-fatal failure
    // whose message contains "ParameterListeners.cpp".
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (std::thread (
                                                [&]
                                                {
                                                    connection = listeners.addParameterListener (
                                                        *parameters.enabled,
                                                        kit::ParameterListenerThread::MessageThread, [] {});
                                                })
                                                .join(),
                                            "ParameterListeners.cpp");
}
} // namespace
