/*
 * Keeps retired graph nodes until nothing else references them, then releases their resources and
 * frees them in a later event-loop turn. A timer stays running only while some node is still
 * waiting.
 */
#include "source/engine/hosting/RetiredPluginReleaser.h"

#include <algorithm>
#include <functional>

namespace velmora
{
namespace
{
    constexpr int checkIntervalMilliseconds = 50;
}

RetiredPluginReleaser::~RetiredPluginReleaser()
{
    stopTimer();
}

void RetiredPluginReleaser::retire (juce::AudioProcessorGraph::Node::Ptr node)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (node == nullptr)
        return;

    waiting.push_back (std::move (node));
    releaseUnused();
}

void RetiredPluginReleaser::releaseUnused()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto isOnlyHeldHere = [] (const juce::AudioProcessorGraph::Node::Ptr& node)
    { return node->getReferenceCount() == 1; };
    // Stable partition moves nodes still referenced elsewhere to the front, so every node from
    // firstUnused on is held only by waiting.
    const auto firstUnused = std::stable_partition (waiting.begin(), waiting.end(), std::not_fn (isOnlyHeldHere));
    if (firstUnused != waiting.end())
    {
        for (auto unused = firstUnused; unused != waiting.end(); ++unused)
        {
            (*unused)->getProcessor()->releaseResources();
            // The last reference moves into the request, so the node is destroyed in a later turn,
            // and erase then drops only empty pointers.
            nextTurn.request ([node = std::move (*unused)]() mutable { node = nullptr; });
        }
        waiting.erase (firstUnused, waiting.end());
    }

    if (waiting.empty())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (checkIntervalMilliseconds);
}
} // namespace velmora
