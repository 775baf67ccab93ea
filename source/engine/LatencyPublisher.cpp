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
    latestLatency.store (latencySamples, std::memory_order_relaxed);
    report (latencySamples);
}

void LatencyPublisher::timerCallback()
{
    report (latestLatency.load (std::memory_order_relaxed));
}

void LatencyPublisher::report (int latencySamples)
{
    const std::scoped_lock lock (reportLock);

    // setLatencySamples tells the listeners only when the value changed.
    processor.setLatencySamples (latencySamples);
}
} // namespace velmora
