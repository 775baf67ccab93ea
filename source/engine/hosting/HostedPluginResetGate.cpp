#include "source/engine/hosting/HostedPluginResetGate.h"

namespace velmora
{
bool HostedPluginResetGate::tryReset (juce::AudioProcessor& hosted)
{
    const std::unique_lock lock (shared->callLock, std::try_to_lock);
    if (! lock.owns_lock() || shared->closings > 0)
        return false;

    hosted.reset();
    return true;
}

void HostedPluginResetGate::closeUntilMessagesHandled()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return;

    // Posted after the deferred work, so it runs once that work is done. A message loop that has
    // stopped leaves the gate closed, which only skips resets.
    shared->close();
    juce::MessageManager::callAsync (
        [weakShared = std::weak_ptr<Shared> (shared)]
        {
            if (const auto gate = weakShared.lock())
                gate->open();
        });
}

void HostedPluginResetGate::Shared::close()
{
    const std::scoped_lock lock (callLock);
    ++closings;
}

void HostedPluginResetGate::Shared::open()
{
    const std::scoped_lock lock (callLock);
    --closings;
}

HostedPluginResetGate::ScopedClose::ScopedClose (HostedPluginResetGate& gateToClose)
    : gate (gateToClose)
{
    gate.shared->close();
}

HostedPluginResetGate::ScopedClose::~ScopedClose()
{
    gate.shared->open();
}
} // namespace velmora
