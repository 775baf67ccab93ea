#include "editor/eq/EQEditorFixture.h"
#include "editor/lnf/LookProbes.h"
#include "kit/gui/DirectPixelsRenderer.h"
#include "source/editor/lnf/Colours.h"
#include "support/PixelDifference.h"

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

    /** The output task prepared (at 48 kHz unless said), not running, publishing the level
        everywhere except where the override says. */
    void publishOutputLevels (float level, int bin = -1, float binLevel = 0.0f, double sampleRate = 48000.0)
    {
        auto& task = tasks().output;
        task.prepare (sampleRate, 512, 2);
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

// The bins' places are kept between ticks: a narrower view and bins of another rate move them.
TEST_F (SpectrumAnalyserTest, OutlineFollowsTheViewsWidthAndTheTasksRate)
{
    publishOutputLevels (-10.0f);
    analyser().updateSpectra();

    editor.setBounds (editor.getBounds().withWidth (editor.getWidth() / 2));
    analyser().updateSpectra();
    EXPECT_NEAR (firstPoint (analyser().getOutputPath()).x,
                 plot().getXCoordinateForFrequency (2.0f * 24000.0f / 4097.0f), 1.0e-3f);

    // At 44.1 kHz as many bins as at 48 kHz, closer together.
    publishOutputLevels (-10.0f, -1, 0.0f, 44100.0);
    analyser().updateSpectra();
    EXPECT_NEAR (firstPoint (analyser().getOutputPath()).x,
                 plot().getXCoordinateForFrequency (2.0f * 22050.0f / 4097.0f), 1.0e-3f);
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
        // Held across the showing, so a run that starts at once cannot publish over the reset
        // before it is read.
        const juce::ScopedLock lock (output.spectrumLock);
        std::fill (output.spectrumDB.begin(), output.spectrumDB.end(), 5.0f);
        analyser().setVisible (true);
        EXPECT_EQ (output.spectrumDB.front(), -100.0f);
        EXPECT_EQ (output.spectrumDB.back(), -100.0f);
    }
    EXPECT_TRUE (output.getShouldBeRunning());
    EXPECT_TRUE (tasks().input.getShouldBeRunning());
    output.setShouldBeRunning (false);
}

TEST_F (SpectrumAnalyserTest, HiddenSidesKeepTheirTasksOff)
{
    analyser().setShowInput (false);
    EXPECT_FALSE (tasks().input.getShouldBeRunning());
    EXPECT_TRUE (tasks().output.getShouldBeRunning());
}

namespace
{
/** Both tasks prepared at 48 kHz and stopped, publishing jagged spectra: the output mostly above
    the input, below it in places, both with spikes finer than a pixel at the top. */
void publishJaggedSpectra (velmora::PluginProcessor::SpectrumAnalyserTasks tasks)
{
    for (auto* task : { &tasks.input, &tasks.output })
    {
        task->prepare (48000.0, 512, 2);
        task->setShouldBeRunning (false);
        const juce::ScopedLock lock (task->spectrumLock);
        const auto offset = task == &tasks.output ? 4.0f : -2.0f;
        for (size_t bin = 0; bin < task->spectrumDB.size(); ++bin)
            task->spectrumDB[bin] = offset - 8.0f * (float) ((bin * 37) % 11) / 11.0f -
                                    (bin % 400 < 60 && task == &tasks.output ? 14.0f : 0.0f);
    }
}

juce::Image backgroundPicture (const juce::Component& view)
{
    juce::Image picture (juce::Image::RGB, view.getWidth(), view.getHeight(), false);
    picture.clear (picture.getBounds(), velmora::colours::control);
    return picture;
}

} // namespace

// The output is filled only above the rows where the input's opaque shape covers it: the picture
// must be the one of both shapes filled whole, the input over the output.
TEST_F (SpectrumAnalyserTest, OutputFilledAboveTheInputLooksAsIfFilledWhole)
{
    for (auto harmonicsOn : { false, true })
    {
        set (*params().harmonicOnOff, harmonicsOn ? 1.0f : 0.0f);
        set (*params().saturationType, 1.0f);
        publishJaggedSpectra (tasks());
        analyser().updateSpectra();

        auto layered = backgroundPicture (analyser());
        {
            juce::Graphics g (layered);
            analyser().setShowInput (false);
            analyser().paint (g);
            analyser().setShowInput (true);
            analyser().setShowOutput (false);
            analyser().paint (g);
            analyser().setShowOutput (true);
        }
        auto together = backgroundPicture (analyser());
        {
            juce::Graphics g (together);
            analyser().paint (g);
        }
        EXPECT_EQ (kelvane::test::countDifferingPixels (layered, together), 0) << "harmonics " << harmonicsOn;
    }
}

// The editor draws the spectra into its own frame, where the shapes are filled directly.
TEST_F (SpectrumAnalyserTest, SpectraDrawnIntoTheEditorsFrameLookAsPainted)
{
    for (auto harmonicsOn : { false, true })
    {
        set (*params().harmonicOnOff, harmonicsOn ? 1.0f : 0.0f);
        set (*params().saturationType, 2.0f);
        publishJaggedSpectra (tasks());
        analyser().updateSpectra();

        auto painted = backgroundPicture (analyser());
        {
            juce::Graphics g (painted);
            analyser().paint (g);
        }
        auto drawnIntoFrame = backgroundPicture (analyser());
        analyser().paintSpectraInto (drawnIntoFrame, drawnIntoFrame.getBounds());
        EXPECT_EQ (kelvane::test::countDifferingPixels (painted, drawnIntoFrame), 0) << "harmonics " << harmonicsOn;

        // Only the area is drawn into, exactly as the whole picture has it. (The rows a tick repaints
        // span the whole width: at an area's right edge JUCE's own fills cover the last column
        // 255/256.)
        auto part = backgroundPicture (analyser());
        const juce::Rectangle<int> area { 0, 150, analyser().getWidth(), 250 };
        analyser().paintSpectraInto (part, area);
        auto expected = backgroundPicture (analyser());
        {
            juce::Graphics g (expected);
            g.drawImage (painted, area.getX(), area.getY(), area.getWidth(), area.getHeight(), area.getX(), area.getY(),
                         area.getWidth(), area.getHeight());
        }
        EXPECT_EQ (kelvane::test::countDifferingPixels (expected, part), 0) << "harmonics " << harmonicsOn;
    }
}

// The editor draws the background, the spectra and the plot's layer into its own frame and the
// views then paint nothing themselves: the picture must be the one of each painted in turn.
TEST_F (SpectrumAnalyserTest, EditorsComposedPictureIsTheLayersPaintedInTurn)
{
    set (*params().harmonicOnOff, 1.0f);
    set (*params().saturationType, 3.0f);
    set (*band().gainParam, 9.0f);
    publishJaggedSpectra (tasks());
    analyser().updateSpectra();
    plot().selectBand (0);
    const auto composed = editor.createComponentSnapshot (editor.getLocalBounds());

    analyser().setVisible (false);
    plot().setVisible (false);
    auto inTurn = editor.createComponentSnapshot (editor.getLocalBounds());
    analyser().setVisible (true);
    plot().setVisible (true);
    {
        juce::Graphics g (inTurn);
        analyser().paint (g);
        plot().paintEntireComponent (g, false);
    }
    EXPECT_EQ (kelvane::test::countDifferingPixels (composed, inTurn), 0);
}

// In a window the editor draws straight into the window's pixels, through the renderer its look
// gives the window: the picture must be the one it draws through its own frame, wherever the
// window's repaint places and clips it.
TEST_F (SpectrumAnalyserTest, EditorDrawnIntoTheWindowsPixelsLooksAsThroughItsFrame)
{
    set (*params().harmonicOnOff, 1.0f);
    set (*params().saturationType, 1.0f);
    set (*band().gainParam, -7.0f);
    publishJaggedSpectra (tasks());
    analyser().updateSpectra();
    plot().selectBand (0);

    // The window's image begins at the editor's second column and 61st row and reaches past its
    // right and bottom edges. The repaints reach past the editor too.
    const juce::Point<int> editorInImage { -1, -60 };
    const juce::Rectangle<int> spectrumRows { 0, 150, 1501, 310 };
    struct Case
    {
        const char* name;
        std::vector<juce::Rectangle<int>> repaint;
    };
    const Case cases[] = {
        { "a tick's rows", { spectrumRows } },
        { "two rectangles that make one", { { 0, 150, 700, 310 }, { 700, 150, 801, 310 } } },
        { "a handle above the rows", { { 600, 20, 80, 200 }, spectrumRows } },
    };
    const auto paintThrough = [&] (juce::LowLevelGraphicsContext& context)
    {
        juce::Graphics g (context);
        editor.paintEntireComponent (g, false);
    };
    const auto repaintAreaOf = [] (const Case& c)
    {
        juce::RectangleList<int> area;
        for (const auto& r : c.repaint)
            area.add (r);
        return area;
    };

    // Through its frame first: drawing directly keeps the background in the window's format.
    std::vector<juce::Image> throughFrame;
    for (const auto& c : cases)
    {
        throughFrame.emplace_back (juce::Image::ARGB, 1501, 460, true);
        juce::LowLevelGraphicsSoftwareRenderer plainRenderer (throughFrame.back(), editorInImage, repaintAreaOf (c));
        paintThrough (plainRenderer);
    }
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        juce::Image direct (juce::Image::ARGB, 1501, 460, true);
        kit::DirectPixelsRenderer directRenderer (direct, editorInImage, repaintAreaOf (cases[i]));
        paintThrough (directRenderer);
        EXPECT_EQ (kelvane::test::countDifferingPixels (direct, throughFrame[i]), 0) << cases[i].name;

        // Only the repaint is drawn, and nothing beyond the editor.
        for (auto point : { juce::Point<int> { 100, 100 }, { 1499, 300 }, { 700, 455 } })
            EXPECT_EQ (direct.getPixelAt (point.x, point.y).getAlpha(), 0) << cases[i].name;
        EXPECT_EQ (direct.getPixelAt (650, 300).getAlpha(), 255) << cases[i].name;
    }
}
