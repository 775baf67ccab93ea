#include "source/engine/hosting/LaterEventLoopTurn.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace velmora
{
/** The descriptor whose readiness asks for the call. Its registered callback holds it, so a
    callback that a turn collected before the owner went still finds it, and then calls nothing. */
struct LaterEventLoopTurn::Descriptor
{
    explicit Descriptor (std::function<void()> callbackToCall)
        : callback (std::move (callbackToCall))
    {
    }

    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    void takeRequests()
    {
        std::uint64_t requests = 0;
        [[maybe_unused]] const auto bytesRead = ::read (fd, &requests, sizeof (requests));
        call();
    }

    void call()
    {
        if (callback != nullptr)
            callback();
    }

    const int fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::function<void()> callback; // emptied when the owner goes
    bool registered = false;
};

LaterEventLoopTurn::LaterEventLoopTurn (std::function<void()> callback)
    : descriptor (std::make_shared<Descriptor> (std::move (callback)))
{
}

LaterEventLoopTurn::~LaterEventLoopTurn()
{
    descriptor->callback = nullptr;
    if (descriptor->registered)
        juce::LinuxEventLoop::unregisterFdCallback (descriptor->fd);
}

void LaterEventLoopTurn::request()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Without a descriptor (the process ran out of them) a posted message is the latest the call
    // can wait for.
    if (descriptor->fd < 0)
    {
        juce::MessageManager::callAsync ([shared = descriptor] { shared->call(); });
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

    const std::uint64_t oneRequest = 1;
    [[maybe_unused]] const auto bytesWritten = ::write (descriptor->fd, &oneRequest, sizeof (oneRequest));
}
} // namespace velmora
