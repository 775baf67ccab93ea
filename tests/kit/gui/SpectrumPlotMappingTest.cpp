/*
 * Checks kit::plot's mapping between frequencies, levels and plot positions on the equaliser
 * plot's range of 18 Hz to 32 kHz and -23 to +20 dB. Frequencies map logarithmically across the
 * width and levels linearly down the height, with 20 dB at the top.
 */
#include <gtest/gtest.h>

#include "kit/gui/SpectrumPlotMapping.h"

namespace
{
// The equaliser plot's ranges.
const kit::SpectrumPlotParams eqPlotParams { 18.0f, 32000.0f, -23.0f, 20.0f };
} // namespace

TEST (SpectrumPlotMapping, FrequenciesAndLevelsAtTheEqualiserPlotsDefaultSize)
{
    // x = width · ln(f/18) / ln(32000/18): ln(5.556)/ln(1777.8) = 1.715/7.483 = 0.229, times 1500
    // gives 343.7; each decade then adds about 461.6, giving 805.3 and 1266.8.
    EXPECT_NEAR (kit::plot::frequencyToX (eqPlotParams, 100.0f, 1500.0f), 343.7f, 0.05f);
    EXPECT_NEAR (kit::plot::frequencyToX (eqPlotParams, 1000.0f, 1500.0f), 805.3f, 0.05f);
    EXPECT_NEAR (kit::plot::frequencyToX (eqPlotParams, 10000.0f, 1500.0f), 1266.8f, 0.05f);
    EXPECT_FLOAT_EQ (kit::plot::frequencyToX (eqPlotParams, 18.0f, 1500.0f), 0.0f);
    EXPECT_FLOAT_EQ (kit::plot::frequencyToX (eqPlotParams, 32000.0f, 1500.0f), 1500.0f);

    // y = height · (20 − dB) / 43: for 18 dB that is 2/43 of 505, or 23.5, and 0 dB gives 234.9.
    EXPECT_NEAR (kit::plot::decibelsToY (eqPlotParams, 18.0f, 505.0f), 23.5f, 0.05f);
    EXPECT_NEAR (kit::plot::decibelsToY (eqPlotParams, 0.0f, 505.0f), 234.9f, 0.05f);
    EXPECT_NEAR (kit::plot::decibelsToY (eqPlotParams, -18.0f, 505.0f), 446.3f, 0.05f);
}

TEST (SpectrumPlotMapping, FrequencyOfXInvertsXOfFrequency)
{
    for (auto frequency : { 18.0f, 20.0f, 100.0f, 1234.5f, 20000.0f, 32000.0f })
    {
        const auto x = kit::plot::frequencyToX (eqPlotParams, frequency, 1500.0f);
        // The tolerance scales with the frequency, since equal relative error is what a log scale
        // gives.
        EXPECT_NEAR (kit::plot::xToFrequency (eqPlotParams, x, 1500.0f), frequency, frequency * 1.0e-5f);
        EXPECT_NEAR (
            kit::plot::proportionToFrequency (eqPlotParams, kit::plot::frequencyToProportion (eqPlotParams, frequency)),
            frequency, frequency * 1.0e-5f);
    }
    for (auto decibels : { -23.0f, -6.0f, 0.0f, 12.0f, 20.0f })
        EXPECT_NEAR (
            kit::plot::proportionToDecibels (eqPlotParams, kit::plot::decibelsToProportion (eqPlotParams, decibels)),
            decibels, 1.0e-5f);
}

TEST (SpectrumPlotMapping, NoSizeGivesNoNaN)
{
    // With zero width or height, the mappings give the range's start or 0 instead of dividing by
    // zero.
    EXPECT_FLOAT_EQ (kit::plot::xToFrequency (eqPlotParams, 0.0f, 0.0f), 18.0f);
    EXPECT_FLOAT_EQ (kit::plot::frequencyToX (eqPlotParams, 1000.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ (kit::plot::decibelsToY (eqPlotParams, 6.0f, 0.0f), 0.0f);
}

TEST (SpectrumPlotMapping, LevelProportionsAreHeldWithinTheRange)
{
    // Proportions outside 0 to 1 are clamped to the ends of the level range.
    EXPECT_FLOAT_EQ (kit::plot::proportionToDecibels (eqPlotParams, -0.5f), -23.0f);
    EXPECT_FLOAT_EQ (kit::plot::proportionToDecibels (eqPlotParams, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ (kit::plot::decibelsToProportion (eqPlotParams, 20.0f), 1.0f);
}

TEST (SpectrumPlotMapping, TwentyNineGridFrequenciesWithExactDecades)
{
    std::vector<float> expected;
    // 20 to 90, then 100 to 900 and 1000 to 9000, then 10k, 20k and 30k: 8 + 9 + 9 + 3 = 29, with
    // 10 Hz left out because it lies below 18 Hz.
    for (float decade : { 10.0f, 100.0f, 1000.0f })
        for (int digit = decade == 10.0f ? 2 : 1; digit <= 9; ++digit)
            expected.push_back ((float) digit * decade);
    for (float frequency : { 10000.0f, 20000.0f, 30000.0f })
        expected.push_back (frequency);

    EXPECT_EQ (kit::plot::makeGridFrequencies (eqPlotParams), expected);
    EXPECT_EQ (expected.size(), 29u);
}
