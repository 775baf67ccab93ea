/*
 * Checks the spectrum analyser's background task. The tests cover the transform size requested at
 * each sample rate, the bin frequencies, the 15 per cent smoothing of published levels, the reset
 * value and the normalisation into the display range. They also cover recovery from huge or
 * non-finite samples, sharing of transform tables between analysers and threads, allocation-free
 * runs and the real background thread. DirectSpectrumTask exposes prepareTask and runTask, so most
 * tests drive one analysis at a time and read spectrumDB under spectrumLock.
 */
#include "source/engine/dsp/SpectrumAnalyserBackgroundTask.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace
{
using velmora::SpectrumAnalyserTask::SpectrumAnalyserBackgroundTask;

/** Lets the tests call the task's steps directly, without the background thread. */
class DirectSpectrumTask : public SpectrumAnalyserBackgroundTask
{
public:
    using SpectrumAnalyserBackgroundTask::prepareTask;
    using SpectrumAnalyserBackgroundTask::runTask;

    /** Prepares as the analyser nodes do: display range -25..20 dB; returns N. */
    int prepareForDisplay (double sampleRate)
    {
        // -25 to 20 dB is the display range that the normalisation maps every level into.
        setDisplayRange (-25.0f, 20.0f);
        int requestedBlockSize = 0;
        int waitMilliseconds = 0;
        // 512 is passed as the block size; the number of samples each run analyses comes back in
        // requestedBlockSize.
        prepareTask (sampleRate, 512, requestedBlockSize, waitMilliseconds);
        return requestedBlockSize;
    }

    std::vector<float> readSpectrum()
    {
        // Copies under the lock, so the returned levels all come from the same run.
        const juce::ScopedLock lock (spectrumLock);
        return spectrumDB;
    }
};

juce::AudioBuffer<float> makeSine (int numSamples, double cyclesPerSample, float leftAmplitude, float rightAmplitude)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = (float) std::sin (juce::MathConstants<double>::twoPi * cyclesPerSample * i);
        buffer.setSample (0, i, leftAmplitude * value);
        buffer.setSample (1, i, rightAmplitude * value);
    }
    return buffer;
}

TEST (SpectrumAnalyserTaskTest, SizesFollowTheSampleRate)
{
    struct Case
    {
        double sampleRate;
        int fftSize;
    };
    // Each doubling of the rate doubles the transform size, from 4096 at 22.05 kHz to 32768 at 192
    // kHz, and 44.1 and 48 kHz share 8192.
    for (const auto& c :
         { Case { 22050.0, 4096 }, Case { 44100.0, 8192 }, Case { 48000.0, 8192 }, Case { 88200.0, 16384 },
           Case { 96000.0, 16384 }, Case { 176400.0, 32768 }, Case { 192000.0, 32768 } })
    {
        DirectSpectrumTask task;
        int requestedBlockSize = 0;
        int waitMilliseconds = 0;
        task.prepareTask (c.sampleRate, 512, requestedBlockSize, waitMilliseconds);

        EXPECT_EQ (requestedBlockSize, c.fftSize) << c.sampleRate;
        EXPECT_EQ (waitMilliseconds, 10);

        const juce::ScopedLock lock (task.spectrumLock);
        // A real transform of N samples has N/2 + 1 bins, from 0 Hz to the Nyquist frequency.
        const auto numBins = (size_t) c.fftSize / 2 + 1;
        EXPECT_EQ (task.binFrequencies.size(), numBins) << c.sampleRate;
        // Before any run, every published level is 0 dB.
        EXPECT_EQ (task.spectrumDB, std::vector<float> (numBins, 0.0f)) << c.sampleRate;
    }
}

TEST (SpectrumAnalyserTaskTest, BinFrequenciesAt48kHzDivideByTheBinCount)
{
    DirectSpectrumTask task;
    ASSERT_EQ (task.prepareForDisplay (48000.0), 8192);

    const juce::ScopedLock lock (task.spectrumLock);
    ASSERT_EQ (task.binFrequencies.size(), 4097u);
    EXPECT_EQ (task.binFrequencies[0], 0.0f);
    // Bin k sits at k * 24000 / 4097, the Nyquist frequency divided by the bin count rather than
    // by N/2. So bin 1 is at 5.85794 Hz rather than 5.859375 Hz.
    EXPECT_NEAR (task.binFrequencies[1], 5.85794f, 1.0e-5f);
    EXPECT_NEAR (task.binFrequencies[4096], 23994.14f, 0.01f); // 4096 * 24000 / 4097
}

TEST (SpectrumAnalyserTaskTest, SilenceMovesTowardsTheDisplayMinimumBy15PercentPerRun)
{
    DirectSpectrumTask task;
    const auto fftSize = task.prepareForDisplay (48000.0);
    // A sine of zero frequency and zero amplitude: every sample is 0.
    const juce::AudioBuffer<float> silence = makeSine (fftSize, 0.0, 0.0f, 0.0f);

    float expected = 0.0f;
    for (int run = 0; run < 3; ++run)
    {
        task.runTask (silence);
        // Each run moves the level 15 per cent of the way towards the new one, and silence
        // normalises to the display minimum. So from 0 dB the runs give -3.75, -6.9375 and about
        // -9.61 dB.
        expected = 0.85f * expected + 0.15f * -25.0f;
        for (const auto level : task.readSpectrum())
            ASSERT_FLOAT_EQ (level, expected) << "run " << run;
    }
}

TEST (SpectrumAnalyserTaskTest, ChannelsThatCancelAreSilent)
{
    DirectSpectrumTask task;
    const auto fftSize = task.prepareForDisplay (48000.0);

    // Left and right are exact opposites and analyse as silence, so one run from 0 dB gives 0.15 *
    // -25 = -3.75 dB in every bin.
    task.runTask (makeSine (fftSize, 0.01, 1.0f, -1.0f));

    for (const auto level : task.readSpectrum())
        ASSERT_FLOAT_EQ (level, -3.75f);
}

TEST (SpectrumAnalyserTaskTest, ResetGivesMinus100EverywhereAndSmoothsFromThere)
{
    DirectSpectrumTask task;
    const auto fftSize = task.prepareForDisplay (48000.0);
    task.runTask (makeSine (fftSize, 0.01, 1.0f, 1.0f));

    // resetTask sets every level to -100 dB, below the display range.
    task.resetTask();
    EXPECT_EQ (task.readSpectrum(), std::vector<float> (4097, -100.0f));

    // One silent run then moves each level to 0.85 * -100 + 0.15 * -25 = -88.75 dB.
    task.runTask (makeSine (fftSize, 0.0, 0.0f, 0.0f));
    for (const auto level : task.readSpectrum())
        ASSERT_FLOAT_EQ (level, -88.75f);
}

/** Runs the task until its smoothing has settled on one input. */
std::vector<float> settledSpectrum (DirectSpectrumTask& task, const juce::AudioBuffer<float>& input)
{
    task.resetTask();
    // After 200 runs the starting level's share is 0.85^200, about 1e-14, so the levels have
    // settled.
    for (int run = 0; run < 200; ++run)
        task.runTask (input);
    return task.readSpectrum();
}

TEST (SpectrumAnalyserTaskTest, SineLevelsAgainstTheDisplayReference)
{
    DirectSpectrumTask task;
    const auto fftSize = task.prepareForDisplay (48000.0);
    // Bin 1024 of 8192 at 48 kHz is 6 kHz, and the sine completes exactly 1024 cycles in the
    // block.
    constexpr int sineBin = 1024; // 6 kHz, in the middle of its bin

    // Full scale reads 20 log10 (2 * 4096 / 4097) = 6.0185 dB, below the 14 dB reference:
    // (20 + 25) * (6.0185 + 100) / (14 + 100) - 25.
    const auto fullScale = settledSpectrum (task, makeSine (fftSize, sineBin / (double) fftSize, 1.0f, 1.0f));
    EXPECT_NEAR (fullScale[sineBin], 16.8494f, 1.0e-3f);
    // The sine's bin must also be the largest level in the whole spectrum.
    EXPECT_EQ (*std::max_element (fullScale.begin(), fullScale.end()), fullScale[sineBin]);

    // Amplitude 4 reads 18.06 dB, above the reference: its peak is the top of the range.
    const auto loud = settledSpectrum (task, makeSine (fftSize, sineBin / (double) fftSize, 4.0f, 4.0f));
    EXPECT_NEAR (loud[sineBin], 20.0f, 1.0e-4f);
    EXPECT_EQ (*std::max_element (loud.begin(), loud.end()), loud[sineBin]);
}

TEST (SpectrumAnalyserTaskTest, NormalisationUsesOneReferenceForTheWholeSpectrum)
{
    struct Case
    {
        const char* name;
        std::vector<float> levels;
        std::vector<float> expected;
    };
    // Levels map linearly from the range -100 dB to the reference (14 dB or the peak, whichever is
    // higher) onto -25 to 20 dB. With a 30 dB peak, 0 dB becomes 45 * 100 / 130 - 25 = 9.6154.
    const Case cases[] = {
        { "silent", { -100.0f, -100.0f, -100.0f }, { -25.0f, -25.0f, -25.0f } },
        { "quiet peak is scaled as if it were 14 dB", { -100.0f, 6.0f, -40.0f }, { -25.0f, 16.8421f, -1.3158f } },
        { "loud peak reaches the top", { -100.0f, 30.0f, 0.0f, 14.0f }, { -25.0f, 20.0f, 9.6154f, 14.4615f } },
        { "peak exactly at the reference", { 14.0f, -100.0f }, { 20.0f, -25.0f } },
    };

    for (const auto& c : cases)
    {
        auto levels = c.levels;
        // Static, so it is called without any task.
        SpectrumAnalyserBackgroundTask::normaliseToDisplayRange (levels, -25.0f, 20.0f);
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR (levels[i], c.expected[i], 1.0e-4f) << c.name << ", bin " << i;
    }
}

/** The published spectrum after a reset and a few runs on one input. */
std::vector<float> spectrumAfterRuns (DirectSpectrumTask& task, const juce::AudioBuffer<float>& input)
{
    task.resetTask();
    // Only 20 runs, so the smoothing has not settled, and exact comparisons also cover the
    // smoothing history.
    for (int run = 0; run < 20; ++run)
        task.runTask (input);
    return task.readSpectrum();
}

TEST (SpectrumAnalyserTaskTest, AHugeOrNonFiniteSampleLeavesNoTraceOnceItHasPassed)
{
    // One bad sample from upstream (a broken hosted plug-in, say) must not stick. The largest float
    // overflows the transform into infinite magnitudes; an infinite level made the normalised ones
    // NaN, the smoothing carried them forever, and the view lost its outline until it was reset.
    const auto clean = makeSine (8192, 1000.37 / 8192.0, 0.7f, 0.2f);
    DirectSpectrumTask reference;
    reference.prepareForDisplay (48000.0);
    const auto settled = settledSpectrum (reference, clean);

    for (const auto bad : { std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        DirectSpectrumTask task;
        task.prepareForDisplay (48000.0);
        task.resetTask();
        auto polluted = clean;
        // One bad value on the left channel at sample 4000, in each form in turn: the largest
        // float, both infinities and NaN.
        polluted.setSample (0, 4000, bad);

        task.runTask (polluted);
        // Even the run that contains the bad sample must publish only finite levels.
        for (const auto level : task.readSpectrum())
            ASSERT_TRUE (std::isfinite (level)) << bad << " in the input";

        // 200 clean runs let the smoothing settle, so any lasting trace of the bad sample would
        // show against the reference.
        for (int run = 0; run < 200; ++run)
            task.runTask (clean);
        const auto after = task.readSpectrum();
        for (size_t bin = 0; bin < after.size(); ++bin)
            ASSERT_NEAR (after[bin], settled[bin], 1.0e-3f) << bad << " in the input, bin " << bin;
    }
}

TEST (SpectrumAnalyserTaskTest, TablesAreOneCopyPerSizeWhileAnAnalyserHoldsThem)
{
    using velmora::SpectrumAnalyserTask::SpectrumAnalysisTables;
    // forSize hands out tables by transform size: the same size gives the same pointer while one
    // is held, and another size gives a separate copy.
    auto tables = SpectrumAnalysisTables::forSize (8192);
    EXPECT_EQ (SpectrumAnalysisTables::forSize (8192), tables);
    EXPECT_EQ (tables->fft.getSize(), 8192);

    const auto larger = SpectrumAnalysisTables::forSize (16384);
    EXPECT_NE (larger, tables);
    EXPECT_EQ (larger->fft.getSize(), 16384);

    const std::weak_ptr<const SpectrumAnalysisTables> released = tables;
    // Dropping the only holder must free the tables, so the per-size store keeps no owning
    // reference.
    tables.reset();
    EXPECT_TRUE (released.expired()) << "the tables outlived the last analyser that held them";
}

TEST (SpectrumAnalyserTaskTest, AnalysersSharingTheirTablesGiveIdenticalSpectra)
{
    // Off the middle of a bin, so the window and every bin's magnitude matter.
    const auto input = makeSine (8192, 1000.37 / 8192.0, 0.7f, 0.2f);

    std::vector<float> alone;
    {
        // This task is destroyed at the end of the block, so its tables are released before the
        // next analysers ask for them.
        DirectSpectrumTask task;
        task.prepareForDisplay (48000.0);
        alone = spectrumAfterRuns (task, input);
    }

    // 44.1 and 48 kHz analyse the same 8192 samples; the third was first prepared for another size.
    DirectSpectrumTask at48k, at44k, movedFrom96k;
    at48k.prepareForDisplay (48000.0);
    at44k.prepareForDisplay (44100.0);
    // First prepared at 96 kHz for 16384 points, then moved to 48 kHz, where it must ask for 8192.
    movedFrom96k.prepareForDisplay (96000.0);
    ASSERT_EQ (movedFrom96k.prepareForDisplay (48000.0), 8192);

    // Exact equality: sharing tables, or having held another size, must not change a single level.
    EXPECT_EQ (spectrumAfterRuns (at48k, input), alone);
    EXPECT_EQ (spectrumAfterRuns (at44k, input), alone);
    EXPECT_EQ (spectrumAfterRuns (movedFrom96k, input), alone);

    // Analysers of several instances may run on different threads at once.
    std::vector<float> fromOtherThread;
    // at44k and at48k share the 8192-point tables and run at the same time on two threads; each
    // must still match exactly.
    std::thread other ([&] { fromOtherThread = spectrumAfterRuns (at44k, input); });
    const auto fromThisThread = spectrumAfterRuns (at48k, input);
    other.join();
    EXPECT_EQ (fromThisThread, alone);
    EXPECT_EQ (fromOtherThread, alone);
}

TEST (SpectrumAnalyserTaskTest, RunAllocatesNothing)
{
    DirectSpectrumTask task;
    const auto fftSize = task.prepareForDisplay (48000.0);
    const auto input = makeSine (fftSize, 0.01, 0.5f, 0.25f);
    // The first run happens outside the count; only the second must allocate nothing.
    task.runTask (input);

    const kelvane::test::ScopedAllocationCounter allocations;
    task.runTask (input);
    EXPECT_EQ (allocations.getCount(), 0u);
}

TEST (SpectrumAnalyserTaskTest, BackgroundThreadPublishesThePushedAudio)
{
    SpectrumAnalyserBackgroundTask task;
    task.setDisplayRange (-25.0f, 20.0f);
    // Goes through the public path: prepare, reset, push audio, then start the thread.
    task.prepare (48000.0, 512, 2);
    task.reset();

    // A full-scale sine exactly on bin 1024, whose settled level is about 16.85 dB.
    const auto sine = makeSine (8192, 1024.0 / 8192.0, 1.0f, 1.0f);
    task.pushSamples (sine);
    task.setShouldBeRunning (true);

    // Polls every 5 ms under the lock, for up to 5 seconds, until bin 1024 reaches 16 dB.
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    float level = -100.0f;
    while (level < 16.0f && juce::Time::getMillisecondCounter() < end)
    {
        juce::Thread::sleep (5);
        const juce::ScopedLock lock (task.spectrumLock);
        level = task.spectrumDB[1024];
    }
    task.setShouldBeRunning (false);

    // The tolerance accepts 16 to 17.7 dB, since the loop stops as soon as the level passes 16.
    EXPECT_NEAR (level, 16.85f, 0.85f) << "the view never saw the sine's level";
}
} // namespace
