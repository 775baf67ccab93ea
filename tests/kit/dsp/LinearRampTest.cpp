/*
 * Tests a linear float ramp and its approximatelyEqual tolerance. reset sets the length from
 * sample rate and seconds, truncated to whole samples, and jumps to the target. setTargetValue
 * restarts the ramp from the current value over the full length, unless the new target is within
 * tolerance of the old one. getNextValue steps evenly and ends exactly on the target.
 */
#include "kit/dsp/LinearRamp.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<float> takeValues (kit::LinearRamp& ramp, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back (ramp.getNextValue());
    return values;
}

TEST (LinearRampTest, ToleranceRule)
{
    constexpr auto epsilon = std::numeric_limits<float>::epsilon();
    constexpr auto smallestNormal = std::numeric_limits<float>::min();
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    const auto notANumber = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        float a, b;
        bool equal;
    };
    // The cases fix the rule: the bound is one epsilon times the larger magnitude, near zero it is
    // the smallest normal float (2 * smallestNormal is outside it), infinities equal only
    // themselves, and NaN equals nothing, not even itself.
    const Case cases[] = {
        { 1.0f, 1.0f + epsilon, true },
        { 1.0f, 1.0f + 2.0f * epsilon, false },
        { -1.0f, -1.0f - epsilon, true }, // the larger magnitude, not the larger value, sets the bound
        { 1024.0f, 1024.0f + 1024.0f * epsilon, true },
        { 0.0f, std::numeric_limits<float>::denorm_min(), true },
        { 0.0f, smallestNormal, true },
        { 0.0f, 2.0f * smallestNormal, false },
        { infinity, infinity, true },
        { infinity, std::numeric_limits<float>::max(), false },
        { notANumber, notANumber, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (kit::approximatelyEqual (c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Both argument orders are checked, so the rule must be symmetric.
        EXPECT_EQ (kit::approximatelyEqual (c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST (LinearRampTest, StepsEvenlyAndLandsExactlyOnTheTarget)
{
    kit::LinearRamp ramp;
    // Seven steps of 0.1 each go from 0 to 0.7.
    ramp.reset (100.0, 0.07); // 7 samples
    ramp.setCurrentAndTargetValue (0.0f);
    ramp.setTargetValue (0.7f);

    const auto values = takeValues (ramp, 9);
    // Only the first six values get a tolerance, because repeated steps of 0.1f pick up rounding.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (values[(size_t) i], 0.1f * (float) (i + 1), 1.0e-6f) << "step " << i;

    // The last step is the target itself, not the sum of the steps.
    EXPECT_EQ (values[6], 0.7f);
    EXPECT_EQ (values[7], 0.7f);
    EXPECT_EQ (values[8], 0.7f);
    // The seventh value ends the ramp, and later calls hold the target.
    EXPECT_FALSE (ramp.isSmoothing());
}

TEST (LinearRampTest, TargetWithinToleranceDoesNotRestartTheRamp)
{
    kit::LinearRamp ramp;
    // 100 Hz times 0.04 s is 4 samples, so each step is 0.25 and two values bring the ramp to 0.5.
    ramp.reset (100.0, 0.04);
    ramp.setCurrentAndTargetValue (0.0f);
    ramp.setTargetValue (1.0f);
    takeValues (ramp, 2);

    // One epsilon above 1.0 is within tolerance, so the running ramp goes on to 0.75 and 1.0
    // unchanged.
    ramp.setTargetValue (1.0f + std::numeric_limits<float>::epsilon());

    EXPECT_EQ (takeValues (ramp, 3), (std::vector<float> { 0.75f, 1.0f, 1.0f }));
}

TEST (LinearRampTest, NewTargetRampsFromTheCurrentValueOverTheFullLength)
{
    kit::LinearRamp ramp;
    ramp.reset (100.0, 0.04);
    ramp.setCurrentAndTargetValue (0.0f);
    ramp.setTargetValue (1.0f);
    takeValues (ramp, 2); // at 0.5

    // The restart from 0.5 takes the full 4 samples, with steps of -0.125, instead of reversing at
    // the old step size.
    ramp.setTargetValue (0.0f);

    EXPECT_EQ (takeValues (ramp, 5), (std::vector<float> { 0.375f, 0.25f, 0.125f, 0.0f, 0.0f }));
}

TEST (LinearRampTest, ZeroLengthRampJumps)
{
    // Zero seconds, and 10 Hz times 0.05 s = 0.5 samples, both truncate to length 0, so
    // setTargetValue jumps at once.
    for (const auto& [sampleRate, seconds] : { std::pair { 48000.0, 0.0 }, std::pair { 10.0, 0.05 } })
    {
        kit::LinearRamp ramp;
        ramp.reset (sampleRate, seconds);
        ramp.setTargetValue (0.5f);

        EXPECT_EQ (ramp.getRampLengthInSamples(), 0);
        EXPECT_EQ (ramp.getCurrentValue(), 0.5f);
        EXPECT_FALSE (ramp.isSmoothing());
        EXPECT_EQ (ramp.getNextValue(), 0.5f);
    }
}

TEST (LinearRampTest, ResetTruncatesTheLengthAndJumpsToTheTarget)
{
    kit::LinearRamp ramp;
    ramp.reset (44100.0, 0.05);
    // 44100 times 0.05 is 2205 samples.
    EXPECT_EQ (ramp.getRampLengthInSamples(), 2205);

    // 0.05f widened to double is slightly above 0.05, so the product is just over 4800 and still
    // truncates to 4800.
    ramp.reset (96000.0, static_cast<double> (0.05f));
    EXPECT_EQ (ramp.getRampLengthInSamples(), 4800);

    // 10.9 samples truncate to 10, not rounded to 11.
    ramp.reset (1000.0, 0.0109);
    EXPECT_EQ (ramp.getRampLengthInSamples(), 10);

    ramp.setTargetValue (2.0f);
    ramp.getNextValue();
    // A reset one step into a 10-sample ramp jumps straight to the target 2.0 and ends the
    // smoothing.
    ramp.reset (1000.0, 0.01);
    EXPECT_EQ (ramp.getCurrentValue(), 2.0f);
    EXPECT_FALSE (ramp.isSmoothing());
}
} // namespace
