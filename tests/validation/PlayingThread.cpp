/*
 * Loops the given function on its own thread, counting calls, until destruction stops and joins
 * it.
 */
#include "validation/PlayingThread.h"

namespace kelvane::test
{
// The thread starts last, after the members it reads.
PlayingThread::PlayingThread (std::function<void()> playOneBlockToUse)
    : playOneBlock (std::move (playOneBlockToUse))
    , thread (
          [this]
          {
              while (! stop.load())
              {
                  playOneBlock();
                  ++blocksPlayed;
              }
          })
{
}

PlayingThread::~PlayingThread()
{
    stop = true;
    thread.join();
}
} // namespace kelvane::test
