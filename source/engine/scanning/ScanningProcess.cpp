#include "source/engine/scanning/ScanningProcess.h"

#include "source/engine/scanning/SuperProcess.h"

#include <algorithm>

namespace velmora
{
namespace
{
    // A thread waiting for the exchange notices a cancelled scan within one slice.
    constexpr std::chrono::milliseconds waitSlice { 50 };
} // namespace

/** Hears JUCE ask the calling pool thread's scan job to stop, for as long as one probe lasts.
    JUCE calls it on the thread that asks, which then waits for the job: there the owner's cancel
    check can look at what the scan's owner knows. */
class ScanningProcess::StopRequestListener : private juce::Thread::Listener
{
public:
    explicit StopRequestListener (ScanningProcess& ownerToTell)
        : owner (ownerToTell)
        , job (juce::ThreadPoolJob::getCurrentThreadPoolJob())
    {
        if (job != nullptr)
            job->addListener (this);
    }

    // Waits for a callback in progress. Never destroyed under the reply lock, which the callback
    // takes.
    ~StopRequestListener() override
    {
        if (job != nullptr)
            job->removeListener (this);
    }

private:
    void exitSignalSent() override { owner.judgeStopRequest(); }

    ScanningProcess& owner;
    juce::ThreadPoolJob* const job;

    JUCE_DECLARE_NON_COPYABLE (StopRequestListener)
};

ScanningProcess::ScanningProcess (juce::KnownPluginList& list, juce::File scanner, int probeTimeLimitMs)
    : knownPluginList (&list)
    , scannerExecutable (std::move (scanner))
    , probeTimeLimit (probeTimeLimitMs)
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
    // On the message thread (a scan of dropped files) nothing else can cancel the wait, so the
    // time limit covers the wait for other threads' probes too.
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    const auto messageThreadDeadline = std::chrono::steady_clock::now() + probeTimeLimit;
    const StopRequestListener stopRequests (*this);

    std::unique_lock<ExchangeLock> exchange (exchangeLock, std::defer_lock);
    switch (lockExchange (exchange, onMessageThread ? &messageThreadDeadline : nullptr))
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

    switch (waitForReply (onMessageThread ? messageThreadDeadline : std::chrono::steady_clock::now() + probeTimeLimit))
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
            exchange.try_lock_until (std::chrono::steady_clock::now() + probeTimeLimit);
        else
            exchange.lock();

        if (exchange.owns_lock())
            endScanner (false);
    }

    stopIsCancel = false;
    removeOwnEntries();
}

void ScanningProcess::setCancelCheck (std::function<bool()> isCancelled)
{
    const std::scoped_lock lock (cancelCheckLock);
    cancelCheck = std::move (isCancelled);
}

void ScanningProcess::judgeStopRequest()
{
    auto cancelled = true;
    {
        const std::scoped_lock lock (cancelCheckLock);
        if (cancelCheck != nullptr)
            cancelled = cancelCheck();
    }

    {
        const std::scoped_lock lock (mutex);
        stopIsCancel = cancelled;
    }
    condition.notify_all();
}

bool ScanningProcess::isCancelled() const
{
    return shouldExit() && stopIsCancel;
}

ScanningProcess::WaitResult ScanningProcess::lockExchange (std::unique_lock<ExchangeLock>& exchange,
                                                           const TimePoint* deadline) const
{
    for (;;)
    {
        if (isCancelled())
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

ScanningProcess::WaitResult ScanningProcess::waitForReply (const TimePoint& deadline)
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        if (isCancelled())
            return WaitResult::cancelled;

        if (connectionLost)
            return WaitResult::connectionLost;

        if (gotResponse)
            return WaitResult::ready;

        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return WaitResult::timedOut;

        condition.wait_until (lock, std::min (now + waitSlice, deadline));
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
