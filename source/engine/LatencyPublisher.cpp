#include "source/engine/LatencyPublisher.h"

namespace velmora
{
namespace
{
    constexpr int pollIntervalMilliseconds = 10;
}

LatencyPublisher::LatencyPublisher (juce::AudioProcessor& processorToReportFor)
    : processor (processorToReportFor)
{
    startTimer (pollIntervalMilliseconds);
}

LatencyPublisher::~LatencyPublisher()
{
    stopTimer();
}

void LatencyPublisher::reportNow (int latencySamples)
{
    const std::scoped_lock lock (reportLock);
    latestLatency.store (latencySamples, std::memory_order_relaxed);
    report (latencySamples);
}

void LatencyPublisher::timerCallback()
{
    // Read under the lock: a value read before it could be reported after a newer one that
    // reportNow reported meanwhile, and the host would hear of the older latency last.
    const std::scoped_lock lock (reportLock);
    report (latestLatency.load (std::memory_order_relaxed));
}

void LatencyPublisher::report (int latencySamples)
{
    // setLatencySamples tells the listeners only when the value changed.
    processor.setLatencySamples (latencySamples);
}
} // namespace velmora
