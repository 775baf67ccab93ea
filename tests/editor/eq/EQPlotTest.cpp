/*
 * Checks the equaliser plot of an editor at the fixture's default size: the frequency and level
 * mapping, its label texts, the grid and curve it paints, the band handles' visibility and
 * selection, and a zero-size layout. Each test sets plain parameter values through the fixture's
 * set, which notifies the host. It then reads the plot back through its coordinate methods or
 * through pixels of an image painted by the look probes. Pixel probes sample at places taken from
 * the plot's own mapping, so they follow the layout rather than fixed columns.
 */
#include "editor/eq/EQEditorFixture.h"
#include "editor/lnf/LookProbes.h"
#include "kit/gui/SpectrumPlotMapping.h"
#include "source/editor/lnf/Colours.h"

namespace
{
using namespace kelvane::test;
namespace looks = kelvane::test::looks;

class EQPlotTest : public EQEditorFixture
{
protected:
    // In component space y grows downward, so the path's top is the highest level the summed curve
    // reaches and its bottom the lowest.
    float curveTop() { return plot().getMasterFilterPath().getBounds().getY(); }
    float curveBottom() { return plot().getMasterFilterPath().getBounds().getBottom(); }
};
} // namespace

TEST_F (EQPlotTest, MappingAtTheDefaultSize)
{
    // The expected values form a logarithmic frequency axis: each decade spans about 461.5 pixels
    // (805.3 − 343.7, 1266.8 − 805.3).
    EXPECT_NEAR (plot().getXCoordinateForFrequency (100.0f), 343.7f, 0.05f);
    EXPECT_NEAR (plot().getXCoordinateForFrequency (1000.0f), 805.3f, 0.05f);
    EXPECT_NEAR (plot().getXCoordinateForFrequency (10000.0f), 1266.8f, 0.05f);
    // Levels map linearly and symmetrically about 0 dB: 18 dB lies about 211.4 pixels either side
    // of 234.9.
    EXPECT_NEAR (plot().getYCoordinateForDecibels (18.0f), 23.5f, 0.05f);
    EXPECT_NEAR (plot().getYCoordinateForDecibels (0.0f), 234.9f, 0.05f);
    EXPECT_NEAR (plot().getYCoordinateForDecibels (-18.0f), 446.3f, 0.05f);
    // The round trip from frequency to x and back must agree within a relative 1e-5, from 18 Hz up
    // to 32 kHz.
    for (auto frequency : { 18.0f, 100.0f, 2500.0f, 32000.0f })
        EXPECT_NEAR (plot().getFrequencyForXCoordinate (plot().getXCoordinateForFrequency (frequency)), frequency,
                     frequency * 1.0e-5f);
}

TEST_F (EQPlotTest, LabelTexts)
{
    // Magnitudes print as whole decibels with no plus sign; frequencies from 1000 Hz up switch to
    // kHz.
    EXPECT_EQ (velmora::eq::EQPlot::magnitudeLabelText (-6.0f), "-6 dB");
    EXPECT_EQ (velmora::eq::EQPlot::magnitudeLabelText (0.0f), "0 dB");
    EXPECT_EQ (velmora::eq::EQPlot::magnitudeLabelText (18.0f), "18 dB");
    EXPECT_EQ (velmora::eq::EQPlot::frequencyLabelText (100.0f), "100 Hz");
    EXPECT_EQ (velmora::eq::EQPlot::frequencyLabelText (1000.0f), "1 kHz");
    EXPECT_EQ (velmora::eq::EQPlot::frequencyLabelText (10000.0f), "10 kHz");
}

TEST_F (EQPlotTest, GridLinesAtTheGridFrequenciesAndLevels)
{
    set (*band().onOffParam, 0.0f); // no curve or handles in the way
    const auto image = looks::paint (plot());
    const auto probeY = 330; // between the -6 and -12 dB lines, below every label

    for (auto frequency : kit::plot::makeGridFrequencies (velmora::eq::EQPlot::plotParams))
    {
        const auto x = (int) plot().getXCoordinateForFrequency (frequency);
        // The cast truncates, so a one-pixel line can fall in column x or x + 1; the larger alpha
        // of the two is taken.
        const auto lineAlpha =
            std::max (looks::pixelAt (image, x, probeY).getAlpha(), looks::pixelAt (image, x + 1, probeY).getAlpha());
        EXPECT_GT (lineAlpha, 0) << frequency << " Hz";
    }
    // Between 50 and 60 Hz nothing is drawn.
    const auto between = (int) plot().getXCoordinateForFrequency (55.0f);
    EXPECT_EQ (looks::pixelAt (image, between, probeY).getAlpha(), 0);

    // The emphasised lines are drawn twice, so they are denser than the others.
    const auto alphaNear = [&] (float frequency)
    {
        const auto x = (int) plot().getXCoordinateForFrequency (frequency);
        // Summing both columns keeps the comparison fair whichever side the truncation lands on.
        return looks::pixelAt (image, x, probeY).getAlpha() + looks::pixelAt (image, x + 1, probeY).getAlpha();
    };
    EXPECT_GT (alphaNear (1000.0f), alphaNear (2000.0f));

    const auto y = (int) plot().getYCoordinateForDecibels (-12.0f);
    // Column 700 lies inside the plot; two rows are summed because y is truncated too.
    EXPECT_GT (looks::pixelAt (image, 700, y).getAlpha() + looks::pixelAt (image, 700, y + 1).getAlpha(), 0);
}

TEST_F (EQPlotTest, BellPeaksAtItsGainAndOffOrFlatBandsLieOnTheZeroLine)
{
    set (*band().typeParam, 1.0f);
    set (*band().freqParam, 1000.0f);
    set (*band().qParam, 0.71f);
    set (*band().gainParam, 12.0f);
    // The bell's peak must reach its 12 dB gain within 0.1 pixel, and away from its centre it
    // falls back to 0 dB within half a pixel.
    EXPECT_NEAR (curveTop(), plot().getYCoordinateForDecibels (12.0f), 0.1f);
    EXPECT_NEAR (curveBottom(), plot().getYCoordinateForDecibels (0.0f), 0.5f);

    set (*band().onOffParam, 0.0f);
    // A switched-off band contributes nothing, so the curve is exactly the flat zero line.
    EXPECT_FLOAT_EQ (curveTop(), plot().getYCoordinateForDecibels (0.0f));
    EXPECT_FLOAT_EQ (curveBottom(), plot().getYCoordinateForDecibels (0.0f));

    set (*band().onOffParam, 1.0f);
    set (*band().gainParam, 0.0f);
    // Switched back on at 0 dB gain, the bell is flat again, within 1e-3 pixel.
    EXPECT_NEAR (curveTop(), plot().getYCoordinateForDecibels (0.0f), 1.0e-3f);
    EXPECT_NEAR (curveBottom(), plot().getYCoordinateForDecibels (0.0f), 1.0e-3f);
}

TEST_F (EQPlotTest, CurveIsDrawnInTheAccentColourAtTheBellsPeak)
{
    set (*band().typeParam, 1.0f);
    set (*band().freqParam, 1000.0f);
    set (*band().gainParam, 12.0f);
    // The three handles of band 0 are hidden so that only the curve lies under the probe window.
    plot().freqDots[0]->setVisible (false);
    plot().gainDots[0]->setVisible (false);
    plot().qDots[0]->setVisible (false);
    const auto image = looks::paint (plot(), velmora::colours::control);

    // The core's highlight over the accent stroke at the peak, where the curve is horizontal.
    const auto x = (int) plot().getXCoordinateForFrequency (1000.0f);
    const auto y = (int) std::round (plot().getYCoordinateForDecibels (12.0f));
    // The brightest pixel of a 5 × 5 window centred on the peak is compared with a translucent
    // highlight composited over the accent colour, within a tolerance of 40.
    EXPECT_TRUE (looks::coloursNear (looks::brightestIn (image, { x - 2, y - 2, 5, 5 }),
                                     looks::over (juce::Colour (0x99a177f3), velmora::colours::accent), 40));
}

TEST_F (EQPlotTest, BandSwitchesShowHandlesAndSelection)
{
    set (*band().onOffParam, 0.0f);
    // Switching the band off hides all three of its handles and leaves it unselected.
    EXPECT_FALSE (plot().freqDots[0]->isVisible());
    EXPECT_FALSE (plot().gainDots[0]->isVisible());
    EXPECT_FALSE (plot().qDots[0]->isVisible());
    EXPECT_FALSE (plot().bandGroups[0].isSelected);

    set (*band().gainParam, 3.0f); // a value change selects the band even while it is off
    EXPECT_TRUE (plot().bandGroups[0].isSelected);

    set (*band().onOffParam, 1.0f);
    EXPECT_TRUE (plot().freqDots[0]->isVisible());
    EXPECT_TRUE (plot().qDots[0]->isVisible());
    EXPECT_TRUE (plot().bandGroups[0].isSelected);
}

TEST_F (EQPlotTest, PlotOfNoWidthHasNoCurveAndNoNaN)
{
    // The plot gets its zero size through the editor's layout, so every mapping has a zero span to
    // work with.
    editor.setBounds (0, 0, 0, 0);
    EXPECT_TRUE (plot().getMasterFilterPath().isEmpty());
    // The frequency handle's slider mapping must stay finite in both directions, and the band's
    // group must not claim a hit at the origin.
    EXPECT_FALSE (std::isnan (plot().freqDots[0]->proportionOfLengthToValue (0.5)));
    EXPECT_FALSE (std::isnan (plot().freqDots[0]->valueToProportionOfLength (1000.0)));
    EXPECT_FALSE (plot().bandGroups[0].hitTest (0, 0));
}
