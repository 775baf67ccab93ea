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
    return probe (format, result, fileOrIdentifier) != ProbeResult::failed;
}

ScanningProcess::ProbeResult ScanningProcess::probe (const juce::AudioPluginFormat& format,
                                                     juce::OwnedArray<juce::PluginDescription>& result,
                                                     const juce::String& fileOrIdentifier)
{
    // On the message thread (a scan of dropped files) nothing can cancel the wait, so the time
    // limit covers the wait for other threads' probes too.
    const auto deadline = juce::MessageManager::existsAndIsCurrentThread()
                              ? Deadline (std::chrono::steady_clock::now() + probeTimeLimit)
                              : Deadline();
    return probeWithin (format, result, fileOrIdentifier, deadline);
}

ScanningProcess::ProbeResult ScanningProcess::probeWithin (const juce::AudioPluginFormat& format,
                                                           juce::OwnedArray<juce::PluginDescription>& result,
                                                           const juce::String& fileOrIdentifier,
                                                           const Deadline& deadline)
{
    std::unique_lock<ExchangeLock> exchange (exchangeLock, std::defer_lock);
    switch (lockExchange (exchange, deadline))
    {
    case WaitResult::cancelled:
        return ProbeResult::cancelled;
    case WaitResult::timedOut:
        return ProbeResult::timedOut;
    case WaitResult::ready:
    case WaitResult::connectionLost:
    case WaitResult::unanswered:
        break;
    }

    // A stop that came while the turn was taken: nothing is sent, no scanner started.
    if (shouldExit())
        return ProbeResult::cancelled;

    startExchange (fileOrIdentifier);

    // A scanner that died or spoke out of turn between two files is replaced before the next
    // file is sent to it.
    if (superProcess != nullptr && ! superProcess->isConnected())
        endScanner (true);

    if (superProcess == nullptr)
        if (const auto failure = launchScanner (deadline))
            return *failure;

    return probeInScanner ({ format.getName(), fileOrIdentifier }, result, deadline);
}

ScanningProcess::ProbeResult ScanningProcess::probeInScanner (const ScannerProtocol::ScanRequest& request,
                                                              juce::OwnedArray<juce::PluginDescription>& result,
                                                              const Deadline& deadline)
{
    prepareForReply (request);

    if (! superProcess->sendMessageToWorker (ScannerProtocol::encodeRequest (request)))
    {
        endScanner (true);
        return ProbeResult::failed;
    }

    const auto outcome = waitForReply (deadline);
    {
        const std::scoped_lock lock (mutex);
        awaitingReply = false;
    }

    switch (outcome)
    {
    case WaitResult::cancelled:
        endScanner (true);
        return ProbeResult::cancelled;

    case WaitResult::timedOut:
        endScanner (true);
        return ProbeResult::timedOut;

    case WaitResult::unanswered:
        endScanner (true);
        return ProbeResult::unanswered;

    case WaitResult::connectionLost:
        endScanner (true);
        return ProbeResult::failed;

    case WaitResult::ready:
        break;
    }

    const std::scoped_lock lock (mutex);
    ScannerProtocol::addDescriptionsFromReply (response.get(), result);
    return ProbeResult::answered;
}

void ScanningProcess::scanFinished()
{
    {
        // A message thread that cannot get the exchange in time leaves the process to the scan
        // that holds it, which ends it itself.
        std::unique_lock<ExchangeLock> exchange (exchangeLock, std::defer_lock);
        if (juce::MessageManager::existsAndIsCurrentThread())
            lockExchange (exchange, std::chrono::steady_clock::now() + probeTimeLimit);
        else
            exchange.lock();

        if (exchange.owns_lock())
            endScanner (false);
    }

    removeOwnEntries();
}

juce::String ScanningProcess::getFileInExchange() const
{
    const std::scoped_lock lock (mutex);
    return fileInExchange;
}

ScanningProcess::WaitResult ScanningProcess::lockExchange (std::unique_lock<ExchangeLock>& exchange,
                                                           const Deadline& deadline)
{
    const auto pastDeadline = [&deadline]
    { return deadline.has_value() && std::chrono::steady_clock::now() >= *deadline; };
    if (! exchangeLock.lockInTurn ([&] { return shouldExit() || pastDeadline(); }))
        return shouldExit() ? WaitResult::cancelled : WaitResult::timedOut;

    exchange = std::unique_lock<ExchangeLock> (exchangeLock, std::adopt_lock);
    return WaitResult::ready;
}

void ScanningProcess::ExchangeLock::lock()
{
    lockInTurn ([] { return false; });
}

bool ScanningProcess::ExchangeLock::lockInTurn (const std::function<bool()>& giveUp)
{
    std::unique_lock<std::mutex> guard (mutex);
    const auto ticket = nextTicket++;
    waiting.push_back (ticket);

    for (;;)
    {
        // Asked first: a thread that is to give up never takes the lock, free or not.
        if (giveUp())
        {
            waiting.erase (std::find (waiting.begin(), waiting.end(), ticket));
            // The next in line may be waiting for this one to go.
            released.notify_all();
            return false;
        }

        if (! locked && waiting.front() == ticket)
        {
            waiting.pop_front();
            locked = true;
            return true;
        }

        released.wait_for (guard, waitSlice);
    }
}

void ScanningProcess::ExchangeLock::unlock()
{
    {
        const std::scoped_lock guard (mutex);
        locked = false;
    }
    released.notify_all();
}

ScanningProcess::WaitResult ScanningProcess::waitForReply (const Deadline& deadline)
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        if (shouldExit())
            return WaitResult::cancelled;

        // Before a loss: a scanner that was given up for what it sent is then lost as well.
        if (spokeOutOfTurn)
            return WaitResult::unanswered;

        if (connectionLost)
            return WaitResult::connectionLost;

        if (gotResponse)
            return WaitResult::ready;

        const auto now = std::chrono::steady_clock::now();
        if (deadline.has_value() && now >= *deadline)
            return WaitResult::timedOut;

        condition.wait_until (lock, deadline.has_value() ? std::min (now + waitSlice, *deadline) : now + waitSlice);
    }
}

std::optional<ScanningProcess::ProbeResult> ScanningProcess::launchScanner (const Deadline& deadline)
{
    // Cleared before the launch, so that a loss reported while it starts is kept.
    {
        const std::scoped_lock lock (mutex);
        connectionLost = false;
        spokeOutOfTurn = false;
    }

    superProcess = std::make_unique<SuperProcess> (*this, scannerExecutable, giveUpCheck (deadline));
    if (superProcess->isConnected())
        return std::nullopt;

    endScanner (true);
    if (shouldExit())
        return ProbeResult::cancelled;

    return deadline.has_value() && std::chrono::steady_clock::now() >= *deadline ? ProbeResult::timedOut
                                                                                 : ProbeResult::scannerUnavailable;
}

std::function<bool()> ScanningProcess::giveUpCheck (const Deadline& deadline) const
{
    // Asked by the scanner's watchdog thread while the scanner starts, so the calling job's stop
    // request is read through the job itself.
    return [job = juce::ThreadPoolJob::getCurrentThreadPoolJob(), deadline]
    {
        return (job != nullptr && job->shouldExit()) ||
               (deadline.has_value() && std::chrono::steady_clock::now() >= *deadline);
    };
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

void ScanningProcess::startExchange (const juce::String& fileOrIdentifier)
{
    const std::scoped_lock lock (mutex);
    fileInExchange = fileOrIdentifier;
}

void ScanningProcess::prepareForReply (const ScannerProtocol::ScanRequest& request)
{
    const std::scoped_lock lock (mutex);
    awaitedRequest = request;
    awaitingReply = true;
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
