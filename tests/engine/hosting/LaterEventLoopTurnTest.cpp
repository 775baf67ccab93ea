#include "source/engine/hosting/LaterEventLoopTurn.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
/** A descriptor in JUCE's event loop whose callback notes whether the work asked for a later turn
    had already run when it was called. Made after the turn helper, so it lies above the helper's
    descriptor in the order in which a turn calls the collected callbacks. */
class DescriptorCollectedWithTheRequest
{
public:
    explicit DescriptorCollectedWithTheRequest (const bool& workDone)
    {
        [[maybe_unused]] const auto created = ::pipe (ends);
        juce::LinuxEventLoop::registerFdCallback (ends[0],
                                                  [this, &workDone] (int fd)
                                                  {
                                                      char byte;
                                                      [[maybe_unused]] const auto bytesRead = ::read (fd, &byte, 1);
                                                      calls.add (workDone ? "after the work" : "before the work");
                                                  });
        [[maybe_unused]] const auto bytesWritten = ::write (ends[1], "x", 1);
    }

    ~DescriptorCollectedWithTheRequest()
    {
        unregister();
        ::close (ends[0]);
        ::close (ends[1]);
    }

    void unregister()
    {
        if (std::exchange (registered, false))
            juce::LinuxEventLoop::unregisterFdCallback (ends[0]);
    }

    juce::StringArray calls;

private:
    int ends[2] {};
    bool registered = true;
};

// A request waiting when a turn collects the callbacks readies the helper's descriptor, so that
// turn calls the helper. A second request made in the same turn, from a message the turn runs
// before it calls the helper, must not be served by that call: a descriptor the same message took
// off the loop was collected by the turn too, and its callback still runs after the helper's.
TEST (LaterEventLoopTurn, ARequestMadeInATurnThatAlreadyHeldOneWaitsForALaterTurn)
{
    velmora::LaterEventLoopTurn turn;
    bool firstDone = false, secondDone = false;
    turn.request ([&] { firstDone = true; });

    DescriptorCollectedWithTheRequest descriptor (secondDone);
    juce::MessageManager::callAsync (
        [&]
        {
            descriptor.unregister();
            turn.request ([&] { secondDone = true; });
        });

    ASSERT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return firstDone && secondDone; }, 5000));
    EXPECT_EQ (descriptor.calls.joinIntoString (", "), "before the work");
}

TEST (LaterEventLoopTurn, WorkWaitingWhenTheHelperGoesIsDroppedUnrun)
{
    bool done = false;
    {
        velmora::LaterEventLoopTurn turn;
        turn.request ([&] { done = true; });
    }
    kelvane::test::runMessageLoop (50);
    EXPECT_FALSE (done);
}
} // namespace
