/*
 * Tests an integer delay line through runInBlocks, which feeds one or more channels through
 * process in chunks of cycled sizes. The cases cover clamping of the requested delay into [0,
 * maximum], independence of channels and continuity across irregular block sizes. They also cover
 * reset clearing the history, in-place AudioBuffer processing and agreement with a
 * sample-by-sample model while delays change. Outputs are compared exactly, because a pure delay
 * only copies samples.
 */
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kit/dsp/DelayLine.h"

namespace
{
// Passed to each line's constructor; the clamping cases expect larger requests to become this
// value.
constexpr int maximumDelay = 50000;

juce::dsp::ProcessSpec specFor (int numChannels)
{
    // Only the channel count varies; 512 is the prepared block size, which several tests
    // deliberately exceed.
    return { 48000.0, 512, (juce::uint32) numChannels };
}

/** Runs the channels' signals through the line in blocks of the given sizes (cycled). */
std::vector<std::vector<float>> runInBlocks (kit::DelayLine<float>& line, std::vector<std::vector<float>> signals,
                                             const std::vector<int>& blockSizes)
{
    // signals is taken by value, so processing runs in place on a copy and is returned; every
    // channel is assumed as long as channel 0.
    const auto numSamples = (int) signals[0].size();
    size_t nextSize = 0;
    for (int start = 0; start < numSamples;)
    {
        // Sizes cycle, and the last chunk is cut to what remains: 1000 samples with sizes { 512 }
        // give chunks of 512 and 488.
        const auto length = std::min (blockSizes[nextSize++ % blockSizes.size()], numSamples - start);
        std::vector<float*> channels;
        for (auto& signal : signals)
            channels.push_back (signal.data() + start);
        line.process (juce::dsp::AudioBlock<float> (channels.data(), channels.size(), (size_t) length));
        start += length;
    }
    return signals;
}

std::vector<float> impulseAt (int position, int numSamples)
{
    std::vector<float> signal ((size_t) numSamples, 0.0f);
    signal[(size_t) position] = 1.0f;
    return signal;
}

// A position outside the signal, such as -1, makes this expect every sample to be zero.
void expectImpulseAt (const std::vector<float>& signal, int position, const std::string& context)
{
    for (size_t n = 0; n < signal.size(); ++n)
        ASSERT_EQ (signal[n], (int) n == position ? 1.0f : 0.0f) << context << ", sample " << n;
}
} // namespace

TEST (DelayLine, DelaysAnImpulseByExactlyTheDelayAndClamps)
{
    struct Case
    {
        int requestedDelay;
        int expectedDelay;
    };
    // Negative requests clamp to 0, anything above maximumDelay (even 1 << 30) clamps to it, and
    // 513 is longer than the prepared block of 512.
    const Case cases[] = { { 0, 0 },
                           { 1, 1 },
                           { 7, 7 },
                           { 513, 513 },
                           { maximumDelay, maximumDelay },
                           { maximumDelay + 1, maximumDelay },
                           { 1 << 30, maximumDelay },
                           { -5, 0 } };

    for (const auto& c : cases)
    {
        kit::DelayLine<float> line (maximumDelay);
        line.prepare (specFor (1));
        line.setDelay (c.requestedDelay);
        ASSERT_EQ (line.getDelay(), c.expectedDelay);

        // Length expectedDelay + 600 leaves room for the impulse at 3 + delay; for delay 513 that
        // is 1113 samples, run as blocks of 512, 512 and 89.
        const auto output = runInBlocks (line, { impulseAt (3, c.expectedDelay + 600) }, { 512 });
        expectImpulseAt (output[0], 3 + c.expectedDelay, "delay " + std::to_string (c.requestedDelay));
    }
}

TEST (DelayLine, ChannelsAreIndependent)
{
    kit::DelayLine<float> line (maximumDelay);
    line.prepare (specFor (2));
    line.setDelay (100);

    // Each impulse must reappear 100 samples later in its own channel only.
    const auto output = runInBlocks (line, { impulseAt (10, 400), impulseAt (150, 400) }, { 64 });
    expectImpulseAt (output[0], 110, "channel 0");
    expectImpulseAt (output[1], 250, "channel 1");
}

TEST (DelayLine, ContinuesAcrossBlocksOfAnySize)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> left (5000), right (5000);
    for (size_t n = 0; n < left.size(); ++n)
    {
        left[n] = noise (random);
        right[n] = noise (random);
    }

    kit::DelayLine<float> line (maximumDelay);
    line.prepare (specFor (2));
    line.setDelay (777);
    // The cycled sizes put block boundaries at many phases relative to the 777-sample delay, and
    // the 1000-sample block exceeds the prepared 512.
    const auto output = runInBlocks (line, { left, right }, { 1, 17, 512, 3, 1000, 64 });

    for (size_t n = 0; n < left.size(); ++n)
    {
        ASSERT_EQ (output[0][n], n < 777 ? 0.0f : left[n - 777]) << n;
        ASSERT_EQ (output[1][n], n < 777 ? 0.0f : right[n - 777]) << n;
    }
}

TEST (DelayLine, ResetForgetsThePast)
{
    kit::DelayLine<float> line (maximumDelay);
    line.prepare (specFor (1));
    line.setDelay (50);
    // The impulse at 10 would leave at sample 60, so after these 20 samples it is still inside the
    // history when reset is called.
    runInBlocks (line, { impulseAt (10, 20) }, { 20 });

    line.reset();
    const auto output = runInBlocks (line, { std::vector<float> (200, 0.0f) }, { 200 });
    // Without the reset the impulse would come out at sample 40 of this run; -1 demands all 200
    // samples be zero.
    expectImpulseAt (output[0], -1, "after reset");
}

TEST (DelayLine, ProcessesAnAudioBufferInPlace)
{
    kit::DelayLine<float> line (16384);
    line.prepare (specFor (2));
    // Each channel's first two outputs are zero, then the inputs follow shifted: 1, 2, 3, 4
    // becomes 0, 0, 1, 2.
    line.setDelay (2);

    juce::AudioBuffer<float> buffer (2, 4);
    for (int n = 0; n < 4; ++n)
    {
        buffer.setSample (0, n, (float) n + 1.0f);
        buffer.setSample (1, n, -((float) n + 1.0f));
    }
    line.process (buffer);

    const float expectedLeft[] = { 0.0f, 0.0f, 1.0f, 2.0f };
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (buffer.getSample (0, n), expectedLeft[n]);
        EXPECT_EQ (buffer.getSample (1, n), -expectedLeft[n]);
    }
}

// The line copies whole blocks in and out of its history; that must give exactly what a line
// that writes and reads one sample at a time gives, with blocks longer than the prepared size,
// delays up to the maximum and delays that change between blocks.
TEST (DelayLine, MatchesASampleBySampleLineWhateverTheBlocksAndDelays)
{
    // Blocks of 500 and 1000 are longer than this whole history, and delays include the maximum
    // itself.
    constexpr int smallMaximum = 300;
    kit::DelayLine<float> line (smallMaximum);
    line.prepare ({ 48000.0, 64, 1 });

    std::vector<float> written; // every input sample so far, for the sample-by-sample model
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const int blockSizes[] = { 1, 17, 64, 500, 3, 1000, 64 };
    const int delays[] = { 0, 5, smallMaximum, smallMaximum - 1, 64, 1, 250 };

    for (int block = 0; block < 60; ++block)
    {
        // The delay changes every three blocks, cycling through the seven values, so each delay
        // meets several block sizes over the 60 blocks.
        const auto delay = delays[(block / 3) % std::size (delays)];
        line.setDelay (delay);
        std::vector<float> samples ((size_t) blockSizes[block % std::size (blockSizes)]);
        for (auto& sample : samples)
            sample = noise (random);

        std::vector<float> expected;
        for (const auto sample : samples)
        {
            written.push_back (sample);
            // Output n is input n - delay, or zero before the signal began; the model uses the new
            // delay from the block's first sample, so a change must take effect at once with no
            // fade.
            const auto source = (int) written.size() - 1 - delay;
            expected.push_back (source >= 0 ? written[(size_t) source] : 0.0f);
        }

        auto* channel = samples.data();
        line.process (juce::dsp::AudioBlock<float> (&channel, 1, samples.size()));
        ASSERT_EQ (samples, expected) << "block " << block << ", delay " << delay;
    }
}
