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
    // On the message thread (a scan of dropped files) nothing else can cancel the wait, so the
    // time limit covers the wait for other threads' probes too.
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    const auto messageThreadDeadline = std::chrono::steady_clock::now() + probeTimeLimit;

    std::unique_lock<ExchangeLock> exchange (exchangeLock, std::defer_lock);
    switch (lockExchange (exchange, onMessageThread ? &messageThreadDeadline : nullptr))
    {
    case WaitResult::cancelled:
        return ProbeResult::cancelled;
    case WaitResult::timedOut:
        return ProbeResult::timedOut;
    case WaitResult::ready:
    case WaitResult::connectionLost:
        break;
    }

    // A scanner that died between two files is replaced before the next file is sent to it.
    if (superProcess != nullptr && ! superProcess->isConnected())
        endLostScanner();

    if (superProcess == nullptr && ! launchScanner())
        return ProbeResult::scannerUnavailable;

    return probeInScanner (format, result, fileOrIdentifier,
                           onMessageThread ? messageThreadDeadline : std::chrono::steady_clock::now() + probeTimeLimit);
}

ScanningProcess::ProbeResult ScanningProcess::probeInScanner (const juce::AudioPluginFormat& format,
                                                              juce::OwnedArray<juce::PluginDescription>& result,
                                                              const juce::String& fileOrIdentifier,
                                                              const TimePoint& deadline)
{
    prepareForReply();

    if (! superProcess->sendMessageToWorker (ScannerProtocol::encodeRequest ({ format.getName(), fileOrIdentifier })))
    {
        endScanner (true);
        return ProbeResult::failed;
    }

    switch (waitForReply (deadline))
    {
    case WaitResult::cancelled:
        endScanner (true);
        return ProbeResult::cancelled;

    case WaitResult::timedOut:
        endScanner (true);
        return ProbeResult::timedOut;

    case WaitResult::connectionLost:
        endLostScanner();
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
        const auto deadline = std::chrono::steady_clock::now() + probeTimeLimit;
        if (juce::MessageManager::existsAndIsCurrentThread())
            lockExchange (exchange, &deadline);
        else
            exchange.lock();

        if (exchange.owns_lock())
            endScanner (false);
    }

    removeOwnEntries();
}

ScanningProcess::WaitResult ScanningProcess::lockExchange (std::unique_lock<ExchangeLock>& exchange,
                                                           const TimePoint* deadline)
{
    const auto pastDeadline = [deadline]
    { return deadline != nullptr && std::chrono::steady_clock::now() >= *deadline; };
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
        if (! locked && waiting.front() == ticket)
        {
            waiting.pop_front();
            locked = true;
            return true;
        }

        if (giveUp())
        {
            waiting.erase (std::find (waiting.begin(), waiting.end(), ticket));
            // The next in line may be waiting for this one to go.
            released.notify_all();
            return false;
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

ScanningProcess::WaitResult ScanningProcess::waitForReply (const TimePoint& deadline)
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
