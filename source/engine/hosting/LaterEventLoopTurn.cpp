#include "source/engine/hosting/LaterEventLoopTurn.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

namespace velmora
{
/** The descriptor whose readiness asks for a turn. Its registered callback holds it, so a
    callback that a turn collected before the owner went still finds it, and then runs nothing.

    A request made before a turn collected the callbacks and one made later in that turn, before
    the callback runs, look alike to the descriptor. So the callback runs only the work that an
    earlier callback found waiting, and leaves what it finds itself to the next one, for which it
    makes the descriptor ready again. Message thread. */
struct LaterEventLoopTurn::Descriptor
{
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    void takeRequests()
    {
        // Called with nothing written (a host's run loop may call a descriptor's handler that
        // way): no turn was asked for.
        std::uint64_t signals = 0;
        if (::read (fd, &signals, sizeof (signals)) != static_cast<ssize_t> (sizeof (signals)))
            return;

        auto dueNow = std::exchange (due, {});
        due = std::exchange (asked, {});
        if (! due.empty())
            signal();

        for (auto& work : dueNow)
            if (ownerAlive)
                work();
    }

    void signal()
    {
        const std::uint64_t oneSignal = 1;
        [[maybe_unused]] const auto bytesWritten = ::write (fd, &oneSignal, sizeof (oneSignal));
    }

    const int fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    bool registered = false;
    bool ownerAlive = true;
    std::vector<std::function<void()>> asked; // requested since the last callback
    std::vector<std::function<void()>> due;   // found by the last callback: run by the next
};

LaterEventLoopTurn::LaterEventLoopTurn()
    : descriptor (std::make_shared<Descriptor>())
{
}

LaterEventLoopTurn::~LaterEventLoopTurn()
{
    descriptor->ownerAlive = false;
    descriptor->asked.clear();
    descriptor->due.clear();
    if (descriptor->registered)
        juce::LinuxEventLoop::unregisterFdCallback (descriptor->fd);
}

void LaterEventLoopTurn::request (std::function<void()> work)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Without a descriptor (the process ran out of them) a posted message is the latest the work
    // can wait for.
    if (descriptor->fd < 0)
    {
        juce::MessageManager::callAsync (
            [shared = descriptor, work = std::move (work)]
            {
                if (shared->ownerAlive)
                    work();
            });
        return;
    }

    // Registered at the first request, on the message thread: an owner that never asks adds no
    // descriptor to the loop.
    if (! descriptor->registered)
    {
        juce::LinuxEventLoop::registerFdCallback (descriptor->fd,
                                                  [shared = descriptor] (int) { shared->takeRequests(); });
        descriptor->registered = true;
    }

    descriptor->asked.push_back (std::move (work));
    descriptor->signal();
}
} // namespace velmora
