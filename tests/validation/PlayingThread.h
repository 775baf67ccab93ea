#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace kelvane::test
{
/** Plays blocks through a plug-in on a thread of its own, as a host's audio thread does, until
    destroyed. */
class PlayingThread
{
public:
    /** Calls playOneBlock over and over on the new thread. */
    explicit PlayingThread (std::function<void()> playOneBlock);
    ~PlayingThread();

    /** The blocks played so far. */
    int blocks() const noexcept { return blocksPlayed.load(); }

private:
    std::function<void()> playOneBlock;
    std::atomic<bool> stop { false };
    std::atomic<int> blocksPlayed { 0 };
    std::thread thread;
};
} // namespace kelvane::test
