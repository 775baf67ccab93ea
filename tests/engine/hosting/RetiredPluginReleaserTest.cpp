#include "source/engine/hosting/RetiredPluginReleaser.h"
#include "support/FakePluginFormat.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
using kelvane::test::fakePluginEvents;

/** A descriptor in JUCE's event loop, as a hosted VST3 plug-in's run loop registers one: its
    callback notes whether the plug-in was still there when it ran. */
class PluginDescriptor
{
public:
    PluginDescriptor()
    {
        [[maybe_unused]] const auto created = ::pipe (ends);
        juce::LinuxEventLoop::registerFdCallback (ends[0],
                                                  [this] (int fd)
                                                  {
                                                      char byte;
                                                      [[maybe_unused]] const auto bytesRead = ::read (fd, &byte, 1);
                                                      callbacks.add (isPluginDeleted() ? "deleted" : "alive");
                                                  });
    }

    ~PluginDescriptor()
    {
        unregister();
        ::close (ends[0]);
        ::close (ends[1]);
    }

    void makeReady() { [[maybe_unused]] const auto bytesWritten = ::write (ends[1], "x", 1); }

    /** What the plug-in does when its editor goes. */
    void unregister()
    {
        if (std::exchange (registered, false))
            juce::LinuxEventLoop::unregisterFdCallback (ends[0]);
    }

    static bool isPluginDeleted() { return fakePluginEvents().contains ("instance deleted: retired"); }

    juce::StringArray callbacks;

private:
    int ends[2] {};
    bool registered = true;
};

// A turn of JUCE's Linux event loop collects the callbacks of the ready descriptors, then calls
// them; the message queue's callback runs every waiting message. A message that lets the last
// user of a hosted plug-in go, in a turn that had collected one of the plug-in's descriptors, must
// not have the plug-in deleted before that descriptor's callback has run.
TEST (RetiredPluginReleaser, ANodeLeftUnusedGoesInALaterTurnThanTheOneThatFreedIt)
{
    fakePluginEvents().clear();
    juce::AudioProcessorGraph graph;
    auto node = graph.addNode (std::make_unique<kelvane::test::FakePluginInstance> (2, "retired", true));
    graph.removeNode (node.get());
    auto lastUser = node; // the plug-in's editor, waiting for its deletion

    velmora::RetiredPluginReleaser releaser;
    releaser.retire (std::move (node));

    PluginDescriptor descriptor;
    juce::MessageManager::callAsync (
        [&]
        {
            // The editor goes and the plug-in takes its descriptor back; the releaser's next look
            // comes in the same turn, as its timer's message can.
            lastUser = nullptr;
            descriptor.unregister();
            releaser.releaseUnused();
            descriptor.callbacks.add ("message");
        });
    descriptor.makeReady();

    ASSERT_TRUE (kelvane::test::runMessageLoopUntil ([] { return PluginDescriptor::isPluginDeleted(); }, 5000));
    // The message's queue lies below the descriptor in the order of the loop's descriptors.
    EXPECT_EQ (descriptor.callbacks.joinIntoString (", "), "message, alive");
}
} // namespace
