#include "editor/eq/EQEditorFixture.h"
#include "editor/lnf/LookProbes.h"
#include "source/editor/lnf/Colours.h"

namespace
{
using namespace kelvane::test;
namespace looks = kelvane::test::looks;

/** The view's tasks taken off the background thread, so a test can publish known bins. */
class SpectrumAnalyserTest : public EQEditorFixture
{
protected:
    velmora::SpectrumAnalyser& analyser() { return editor.spectrumAnalyser; }
    velmora::PluginProcessor::SpectrumAnalyserTasks tasks() { return processor.getSpectrumAnalyserTasks(); }

    /** The output task prepared at 48 kHz, not running, publishing the level everywhere except
        where the override says. */
    void publishOutputLevels (float level, int bin = -1, float binLevel = 0.0f)
    {
        auto& task = tasks().output;
        task.prepare (48000.0, 512, 2);
        task.setShouldBeRunning (false);
        const juce::ScopedLock lock (task.spectrumLock);
        std::fill (task.spectrumDB.begin(), task.spectrumDB.end(), level);
        if (bin >= 0)
            task.spectrumDB[(size_t) bin] = binLevel;
    }

    juce::Image paintOutputOnly()
    {
        analyser().setShowInput (false);
        analyser().updateSpectra();
        return looks::paint (analyser());
    }
};

juce::Point<float> firstPoint (const juce::Path& path)
{
    juce::Path::Iterator iterator (path);
    iterator.next();
    return { iterator.x1, iterator.y1 };
}
} // namespace

TEST_F (SpectrumAnalyserTest, FirstPointAndTopOfAKnownSpectrum)
{
    publishOutputLevels (-10.0f, 1000, 12.0f);
    analyser().updateSpectra();

    // Bin 0 (0 Hz) and bin 1 (5.86 Hz) lie below 9 Hz; bin 2 is the first point.
    const auto binFrequency = 2.0f * 24000.0f / 4097.0f;
    const auto start = firstPoint (analyser().getOutputPath());
    EXPECT_NEAR (start.x, plot().getXCoordinateForFrequency (binFrequency), 1.0e-3f);
    EXPECT_NEAR (start.y, plot().getYCoordinateForDecibels (-10.0f), 1.0e-3f);
    EXPECT_NEAR (analyser().getOutputTop(), plot().getYCoordinateForDecibels (12.0f), 1.0e-3f);
}

TEST_F (SpectrumAnalyserTest, LevelsAboveTheViewPutTheTopAtZero)
{
    publishOutputLevels (-10.0f, 500, 30.0f);
    analyser().updateSpectra();
    EXPECT_EQ (analyser().getOutputTop(), 0.0f);
}

TEST_F (SpectrumAnalyserTest, UnpreparedTasksPaintNothingAboveTheBottomLine)
{
    analyser().updateSpectra();
    EXPECT_TRUE (analyser().getOutputPath().isEmpty());
    EXPECT_TRUE (analyser().getInputPath().isEmpty());

    const auto image = looks::paint (analyser());
    for (int y = 0; y < image.getHeight() - 1; y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (looks::pixelAt (image, x, y).getAlpha(), 0) << x << ", " << y;
    EXPECT_TRUE (looks::coloursNear (looks::pixelAt (image, 700, image.getHeight() - 1), velmora::colours::border, 0));
}

TEST_F (SpectrumAnalyserTest, SaturationCharactersColourTheOutputsCentre)
{
    struct Case
    {
        int saturationType;
        std::function<bool (juce::Colour)> looksRight;
    };
    const Case cases[] = {
        { 1, [] (juce::Colour c) { return c.getRed() > 200 && c.getBlue() < 100; } },                         // warm
        { 2, [] (juce::Colour c) { return c.getGreen() > c.getRed() + 100 && c.getGreen() > c.getBlue(); } }, // green
    };

    set (*params().harmonicOnOff, 1.0f);
    publishOutputLevels (6.0f);
    for (const auto& c : cases)
    {
        set (*params().saturationType, (float) c.saturationType);
        const auto image = paintOutputOnly();
        const auto centre = looks::pixelAt (image, image.getWidth() / 2,
                                            (int) ((float) image.getHeight() + analyser().getOutputTop()) / 2);
        EXPECT_TRUE (c.looksRight (centre)) << c.saturationType << ": " << centre.toDisplayString (true);
    }
}

TEST_F (SpectrumAnalyserTest, NoneWithHarmonicsOnFillsPlainly)
{
    // Reachable by automation; the character gives no gradient stops to fill with.
    set (*params().harmonicOnOff, 1.0f);
    set (*params().saturationType, 0.0f);
    publishOutputLevels (6.0f);
    const auto image = paintOutputOnly();
    EXPECT_TRUE (looks::coloursNear (looks::pixelAt (image, 700, 400), velmora::colours::control, 0));
}

TEST_F (SpectrumAnalyserTest, ShownResetsAndStartsTheTasksHiddenStopsThem)
{
    auto& output = tasks().output;
    output.prepare (48000.0, 512, 2);
    EXPECT_TRUE (output.getShouldBeRunning());

    analyser().setVisible (false);
    EXPECT_FALSE (output.getShouldBeRunning());
    EXPECT_FALSE (tasks().input.getShouldBeRunning());

    {
        const juce::ScopedLock lock (output.spectrumLock);
        std::fill (output.spectrumDB.begin(), output.spectrumDB.end(), 5.0f);
    }
    analyser().setVisible (true);
    EXPECT_TRUE (output.getShouldBeRunning());
    EXPECT_TRUE (tasks().input.getShouldBeRunning());
    output.setShouldBeRunning (false);
    const juce::ScopedLock lock (output.spectrumLock);
    EXPECT_EQ (output.spectrumDB.front(), -100.0f);
    EXPECT_EQ (output.spectrumDB.back(), -100.0f);
}

TEST_F (SpectrumAnalyserTest, HiddenSidesKeepTheirTasksOff)
{
    analyser().setShowInput (false);
    EXPECT_FALSE (tasks().input.getShouldBeRunning());
    EXPECT_TRUE (tasks().output.getShouldBeRunning());
}
