/*
 * Tests that AudioRingBuffer::readNewest copies the most recent samples, oldest first, into the
 * destination buffer. This must hold for rings written partly, exactly full, or wrapped round
 * their end any number of times, and for read lengths from 5 samples up to the full ring.
 */
#include "kit/tasks/AudioRingBuffer.h"

#include <gtest/gtest.h>

namespace
{
TEST (AudioRingBufferTest, ReadsTheNewestSamplesWhereverTheyLieInTheRing)
{
    // A ring of 16 samples; the newest 12 wrap round its end unless they end at 12 to 16 samples.
    struct Case
    {
        int numWritten;
        int numRead;
    };
    for (const auto& c : { Case { 12, 12 }, Case { 16, 12 }, Case { 20, 12 }, Case { 27, 12 }, Case { 37, 16 },
                           Case { 40, 16 }, Case { 45, 5 }, Case { 5, 5 } })
    {
        kit::detail::AudioRingBuffer ring;
        ring.prepare (2, 16);
        // prepare (2, 16) must give a ring of exactly 16 samples, or the wrap positions the cases
        // aim at would shift.
        ASSERT_EQ (ring.getRingSize(), 16);

        // Written in blocks of 3 samples: channel 0 counts from 1, channel 1 counts down from -1.
        for (int start = 0; start < c.numWritten; start += 3)
        {
            // The last block can be short: 20 samples are written as six blocks of 3 and then one
            // block of 2.
            const auto blockLength = std::min (3, c.numWritten - start);
            float up[3], down[3];
            for (int i = 0; i < blockLength; ++i)
            {
                up[i] = (float) (start + i + 1);
                down[i] = -up[i];
            }
            const float* channels[] = { up, down };
            ring.write (channels, 2, blockLength);
        }

        juce::AudioBuffer<float> newest (2, c.numRead);
        ring.readNewest (newest);
        for (int i = 0; i < c.numRead; ++i)
        {
            // Sample i is the value numbered numWritten − numRead + i + 1. With 20 written and 12
            // read, that runs from 9 to 20.
            const auto expected = (float) (c.numWritten - c.numRead + i + 1);
            ASSERT_EQ (newest.getSample (0, i), expected) << c.numWritten << " written, sample " << i;
            ASSERT_EQ (newest.getSample (1, i), -expected) << c.numWritten << " written, sample " << i;
        }
    }
}
} // namespace
