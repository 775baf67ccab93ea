#include "source/engine/hosting/RetiredPluginReleaser.h"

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
    {
        if (node->getReferenceCount() != 1)
            return false;

        node->getProcessor()->releaseResources();
        return true;
    };
    waiting.erase (std::remove_if (waiting.begin(), waiting.end(), isOnlyHeldHere), waiting.end());

    if (waiting.empty())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (checkIntervalMilliseconds);
}
} // namespace velmora
