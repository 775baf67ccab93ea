/*
 * Checks RealMagnitudeTransform against a direct sum of the discrete Fourier transform for several
 * sizes. It also checks that a workspace holds the samples, that computeMagnitudes leaves them
 * unchanged, and that two workspaces of one transform do not share data.
 */
#include "source/engine/dsp/RealMagnitudeTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using velmora::SpectrumAnalyserTask::RealMagnitudeTransform;

/** |X[k]| for k = 0 .. N/2 of the unnormalised forward transform, summed term by term in double. */
std::vector<double> directMagnitudes (const float* samples, int size)
{
    // Sums every term of each bin in double precision, N terms for each of the N/2 + 1 bins,
    // independently of the transform under test.
    std::vector<double> magnitudes;
    for (int k = 0; k <= size / 2; ++k)
    {
        std::complex<double> sum;
        for (int n = 0; n < size; ++n)
            sum += (double) samples[n] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * k * n / size);
        magnitudes.push_back (std::abs (sum));
    }
    return magnitudes;
}

TEST (RealMagnitudeTransformTest, GivesTheMagnitudesOfTheForwardTransformAndKeepsTheSamples)
{
    for (const auto size : { 2, 16, 1024 })
    {
        SCOPED_TRACE (size);
        const RealMagnitudeTransform transform (size);
        auto workspace = transform.makeWorkspace();

        // Seeded with the size, so each run draws the same samples.
        juce::Random random (size);
        std::vector<float> samples ((size_t) size);
        for (auto& sample : samples)
            sample = random.nextFloat() * 2.0f - 1.0f;
        std::copy (samples.begin(), samples.end(), workspace.samples.get());

        // Prefilled with -1, which no magnitude can be, so a bin left unwritten fails.
        std::vector<float> magnitudes ((size_t) (size / 2 + 1), -1.0f);
        transform.computeMagnitudes (workspace, magnitudes.data());

        const auto expected = directMagnitudes (samples.data(), size);
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR (magnitudes[k], expected[k], 1.0e-4 * size) << "bin " << k;
        EXPECT_TRUE (std::equal (samples.begin(), samples.end(), workspace.samples.get()));
    }
}

TEST (RealMagnitudeTransformTest, TwoWorkspacesOfOnePlanDoNotMeet)
{
    const RealMagnitudeTransform transform (64);
    auto first = transform.makeWorkspace();
    auto second = transform.makeWorkspace();
    // The impulse goes only into the first workspace; the second is never written and is expected
    // to hold zeros.
    first.samples[0] = 1.0f;

    std::vector<float> firstMagnitudes (33), secondMagnitudes (33);
    transform.computeMagnitudes (first, firstMagnitudes.data());
    transform.computeMagnitudes (second, secondMagnitudes.data());

    // Every term of an impulse at sample 0 has unit magnitude, so all 33 bins of a 64-point
    // transform read exactly 1.
    EXPECT_EQ (firstMagnitudes, std::vector<float> (33, 1.0f)) << "an impulse has a flat spectrum";
    EXPECT_EQ (secondMagnitudes, std::vector<float> (33, 0.0f));
}
} // namespace
