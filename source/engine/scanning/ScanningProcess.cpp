#include "source/engine/scanning/ScanningProcess.h"

#include "source/engine/scanning/SuperProcess.h"

namespace velmora
{
namespace
{
    // A cancelled scan is noticed within one slice.
    constexpr std::chrono::milliseconds waitSlice { 50 };
} // namespace

ScanningProcess::ScanningProcess (juce::KnownPluginList& list, juce::File scanner, int messageThreadTimeLimitMs)
    : knownPluginList (&list)
    , scannerExecutable (std::move (scanner))
    , messageThreadTimeLimit (messageThreadTimeLimitMs)
{
}

ScanningProcess::~ScanningProcess()
{
    const std::scoped_lock exchange (exchangeLock);
    endScanner (false);
}

bool ScanningProcess::findPluginTypesFor (juce::AudioPluginFormat& format,
                                          juce::OwnedArray<juce::PluginDescription>& result,
                                          const juce::String& fileOrIdentifier)
{
    // On the message thread (a scan of dropped files) nothing else can cancel the wait.
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    const auto deadlineTime = std::chrono::steady_clock::now() + messageThreadTimeLimit;
    const auto* deadline = onMessageThread ? &deadlineTime : nullptr;

    std::unique_lock<ExchangeLock> exchange (exchangeLock, std::defer_lock);
    switch (lockExchange (exchange, deadline))
    {
    case WaitResult::cancelled:
        return true;
    case WaitResult::timedOut:
        return false;
    case WaitResult::ready:
    case WaitResult::connectionLost:
        break;
    }

    // A scanner that died between two files is replaced before the next file is sent to it.
    if (superProcess != nullptr && ! superProcess->isConnected())
        endLostScanner();

    // A scanner that cannot be started is no fault of the plug-in: nothing found, no blacklisting.
    if (superProcess == nullptr && ! launchScanner())
        return true;

    prepareForReply();

    if (! superProcess->sendMessageToWorker (ScannerProtocol::encodeRequest ({ format.getName(), fileOrIdentifier })))
    {
        endScanner (true);
        return false;
    }

    switch (waitForReply (deadline))
    {
    case WaitResult::cancelled:
        endScanner (true);
        return true;

    case WaitResult::timedOut:
        endScanner (true);
        return false;

    case WaitResult::connectionLost:
        endLostScanner();
        return false;

    case WaitResult::ready:
        break;
    }

    const std::scoped_lock lock (mutex);
    ScannerProtocol::addDescriptionsFromReply (response.get(), result);
    return true;
}

void ScanningProcess::scanFinished()
{
    {
        // A message thread that cannot get the exchange in time leaves the process to the scan
        // that holds it, which ends it itself.
        std::unique_lock<ExchangeLock> exchange (exchangeLock, std::defer_lock);
        if (juce::MessageManager::existsAndIsCurrentThread())
            exchange.try_lock_until (std::chrono::steady_clock::now() + messageThreadTimeLimit);
        else
            exchange.lock();

        if (exchange.owns_lock())
            endScanner (false);
    }

    removeOwnEntries();
}

ScanningProcess::WaitResult ScanningProcess::lockExchange (std::unique_lock<ExchangeLock>& exchange,
                                                           const TimePoint* deadline) const
{
    for (;;)
    {
        if (shouldExit())
            return WaitResult::cancelled;

        auto sliceEnd = std::chrono::steady_clock::now() + waitSlice;
        if (deadline != nullptr && *deadline <= sliceEnd)
            return exchange.try_lock_until (*deadline) ? WaitResult::ready : WaitResult::timedOut;

        if (exchange.try_lock_until (sliceEnd))
            return WaitResult::ready;
    }
}

void ScanningProcess::ExchangeLock::lock()
{
    std::unique_lock<std::mutex> guard (mutex);
    released.wait (guard, [this] { return ! locked; });
    locked = true;
}

bool ScanningProcess::ExchangeLock::try_lock_until (const TimePoint& time)
{
    std::unique_lock<std::mutex> guard (mutex);
    if (! released.wait_until (guard, time, [this] { return ! locked; }))
        return false;

    locked = true;
    return true;
}

void ScanningProcess::ExchangeLock::unlock()
{
    {
        const std::scoped_lock guard (mutex);
        locked = false;
    }
    released.notify_one();
}

ScanningProcess::WaitResult ScanningProcess::waitForReply (const TimePoint* deadline)
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        if (shouldExit())
            return WaitResult::cancelled;

        if (connectionLost)
            return WaitResult::connectionLost;

        if (gotResponse)
            return WaitResult::ready;

        const auto now = std::chrono::steady_clock::now();
        if (deadline != nullptr && now >= *deadline)
            return WaitResult::timedOut;

        auto sliceEnd = now + waitSlice;
        if (deadline != nullptr && *deadline < sliceEnd)
            sliceEnd = *deadline;

        condition.wait_until (lock, sliceEnd);
    }
}

bool ScanningProcess::launchScanner()
{
    // Cleared before the launch, so that a loss reported while it starts is kept.
    {
        const std::scoped_lock lock (mutex);
        connectionLost = false;
    }

    superProcess = std::make_unique<SuperProcess> (*this, scannerExecutable);
    if (superProcess->isConnected())
        return true;

    endScanner (true);
    return false;
}

void ScanningProcess::endScanner (bool atOnce)
{
    if (superProcess == nullptr)
        return;

    if (atOnce)
        superProcess->killWorker();
    else
        superProcess->stopWorker();

    superProcess.reset();
}

void ScanningProcess::endLostScanner()
{
    if (superProcess == nullptr)
        return;

    superProcess->reapLostWorker();
    superProcess.reset();
}

void ScanningProcess::prepareForReply()
{
    const std::scoped_lock lock (mutex);
    response.reset();
    gotResponse = false;
}

void ScanningProcess::removeOwnEntries()
{
    // The effect's own VST3 must not be offered for its own slot; only its exact name and
    // manufacturer identify it.
    for (const auto& type : knownPluginList->getTypes())
        if (type.name == JucePlugin_Name && type.manufacturerName == JucePlugin_Manufacturer)
            knownPluginList->removeType (type);
}
} // namespace velmora
