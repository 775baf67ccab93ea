/*
 * Tests the EQ plot's band dots: their sizes, how they are painted, hit testing, and how pointer
 * gestures map onto the band's parameters. The constructor puts band 0 into a known state (type 1,
 * 1000 Hz, Q 0.71, +6 dB) and then clears the recorder, so setting up counts for nothing. press,
 * drag and release send events to the band's slider group. press stores the press position that
 * every later event carries, so it must come first in each gesture. expectBalancedGestures checks
 * that every begin met an end and that no value was sent outside a gesture. Across the tests, a
 * plain left drag moves frequency and gain, a Ctrl drag moves Q only, and a right-button drag
 * changes nothing.
 */
#include "editor/eq/EQEditorFixture.h"
#include "editor/lnf/LookProbes.h"
#include "source/editor/lnf/Colours.h"
#include "support/MouseEvents.h"

namespace
{
using namespace kelvane::test;
namespace looks = kelvane::test::looks;

// Left button alone, left button with Ctrl, and right button alone.
const auto none = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

/** Mouse events on the band's group, as JUCE delivers them: positions in the group's coordinates,
    the press position and time kept through the drag. */
class DotSlidersTest : public EQEditorFixture
{
protected:
    DotSlidersTest()
    {
        set (*band().typeParam, 1.0f);
        set (*band().freqParam, 1000.0f);
        set (*band().qParam, 0.71f);
        set (*band().gainParam, 6.0f);
        recorder.clear();
    }

    velmora::eq::EQPlot::EQBandSliderGroup& group() { return plot().bandGroups[0]; }

    // The band's point in the plot's coordinates, found through the plot's own frequency-to-x and
    // decibel-to-y mappings.
    juce::Point<float> bandPoint()
    {
        return { plot().getXCoordinateForFrequency (band().freqParam->get()),
                 plot().getYCoordinateForDecibels (band().gainParam->get()) };
    }

    juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1)
    {
        // Each event carries pressPosition as its mouse-down position, as JUCE keeps it through a
        // drag.
        return kelvane::test::mouseEventOn (group(), position, pressPosition, mods, clicks);
    }

    void press (juce::Point<float> position, juce::ModifierKeys mods)
    {
        pressPosition = position;
        group().mouseDown (event (position, mods));
    }
    void drag (juce::Point<float> position, juce::ModifierKeys mods) { group().mouseDrag (event (position, mods)); }
    void release (juce::Point<float> position, juce::ModifierKeys mods) { group().mouseUp (event (position, mods)); }

    /** Every parameter's gestures closed, and no value sent outside one. */
    void expectBalancedGestures()
    {
        // Both directions are walked, so a begin with no end and an end with no begin are each
        // caught.
        for (const auto& [index, count] : recorder.begins)
            EXPECT_EQ (count, recorder.ends[index]) << "parameter " << index;
        for (const auto& [index, count] : recorder.ends)
            EXPECT_EQ (count, recorder.begins[index]) << "parameter " << index;
        EXPECT_EQ (recorder.valuesOutsideGestures, 0);
    }

    int indexOf (const juce::AudioProcessorParameter* parameter) { return parameter->getParameterIndex(); }

    juce::Point<float> pressPosition;
};
} // namespace

TEST_F (DotSlidersTest, DotSizesFollowThePlotsWidth)
{
    struct Case
    {
        int width;
        float side;
        int halfHitSquare;
    };
    // Side: 2.5 % of the width, whole pixels; hit square: the side grown by 2.5 % of the width
    // on each side (1500: 37 + 2 x 37.5 = 112; 400: 10 + 2 x 10 = 30).
    for (const auto& c : { Case { 1500, 37.0f, 56 }, Case { 400, 10.0f, 15 } })
    {
        editor.setBounds (0, 0, c.width, 505);
        const auto dot = plot().freqDots[0]->getDotBounds();
        EXPECT_FLOAT_EQ (dot.getWidth(), c.side) << c.width;
        EXPECT_FLOAT_EQ (plot().qDots[0]->getDotBounds().getWidth(), c.side) << c.width;

        // For a width of 400 the dot is 10 px wide and the hit square reaches 15 px left of the
        // centre; the first column hit is the ceiling of that edge, and the column before it must
        // miss.
        const auto left = dot.getCentreX() - (float) c.halfHitSquare;
        const auto y = (int) dot.getCentreY();
        EXPECT_TRUE (group().hitTest ((int) std::ceil (left), y)) << c.width;
        EXPECT_FALSE (group().hitTest ((int) std::ceil (left) - 1, y)) << c.width;
    }
}

TEST_F (DotSlidersTest, CircleAndRingDiameters)
{
    set (*band().typeParam, 0.0f); // a low shelf: its point lies away from its curve
    set (*band().freqParam, 150.0f);
    set (*band().gainParam, 9.0f);
    plot().selectBand (0);
    const auto image = looks::paint (plot(), velmora::colours::control);
    const auto centre = bandPoint().roundToInt();

    // Accent colour within a tolerance of 30 counts as part of the filled circle.
    const auto isAccent = [&] (int dx)
    { return looks::coloursNear (looks::pixelAt (image, centre.x + dx, centre.y), velmora::colours::accent, 30); };
    EXPECT_TRUE (isAccent (-9));
    EXPECT_TRUE (isAccent (9));
    EXPECT_FALSE (isAccent (11)); // the 20 px circle ends at 10
    EXPECT_FALSE (isAccent (-11));
    // Inked 13 px out, the ring's radius, and clear at 16 px, beyond it.
    EXPECT_TRUE (looks::inked (image, centre.x + 13, centre.y, velmora::colours::control)); // 26 px ring
    EXPECT_FALSE (looks::inked (image, centre.x + 16, centre.y, velmora::colours::control));
}

TEST_F (DotSlidersTest, HiddenDotsAreNeverHit)
{
    const auto point = bandPoint().toInt();
    EXPECT_TRUE (group().hitTest (point.x, point.y));
    // Turning the band off hides its dots, so the same point no longer hits.
    set (*band().onOffParam, 0.0f);
    EXPECT_FALSE (group().hitTest (point.x, point.y));
}

TEST_F (DotSlidersTest, PressWithoutMovementChangesNothing)
{
    // A plain press and a Ctrl press, each released without moving.
    for (auto mods : { none, ctrl })
    {
        const auto point = bandPoint();
        press (point, mods);
        release (point, mods);
        EXPECT_EQ (recorder.totalValueChanges(), 0);
        EXPECT_FLOAT_EQ (band().freqParam->get(), 1000.0f);
        EXPECT_FLOAT_EQ (band().gainParam->get(), 6.0f);
        EXPECT_FLOAT_EQ (band().qParam->get(), 0.71f);
    }
    expectBalancedGestures();
    // The two presses leave one begin on frequency and one on Q, each matched by an end, yet send
    // no value.
    EXPECT_EQ (recorder.begins[indexOf (band().freqParam)], 1);
    EXPECT_EQ (recorder.begins[indexOf (band().qParam)], 1);
}

TEST_F (DotSlidersTest, DragsMoveTheBandWithThePointer)
{
    auto start = bandPoint();
    press (start, none);
    drag (start + juce::Point<float> (120.0f, 0.0f), none);
    release (start + juce::Point<float> (120.0f, 0.0f), none);
    // A 120 px move to the right puts the frequency at the x the pointer reached, within 0.5 Hz,
    // and leaves the gain alone.
    EXPECT_NEAR (band().freqParam->get(), plot().getFrequencyForXCoordinate (start.x + 120.0f), 0.5f);
    EXPECT_FLOAT_EQ (band().gainParam->get(), 6.0f);

    start = bandPoint();
    press (start, none);
    drag (start - juce::Point<float> (0.0f, 47.0f), none);
    release (start - juce::Point<float> (0.0f, 47.0f), none);
    // A 47 px move up gives 6 + 47 × 43 / 505 ≈ 10.0 dB.
    EXPECT_NEAR (band().gainParam->get(), 6.0f + 47.0f * 43.0f / 505.0f, 0.01f);
    EXPECT_NEAR (bandPoint().y, start.y - 47.0f, 0.1f); // one to one with the plot
    EXPECT_NEAR (bandPoint().x, start.x, 0.01f);
    expectBalancedGestures();
}

TEST_F (DotSlidersTest, CtrlDragMovesQOnly)
{
    const auto start = bandPoint();
    press (start, ctrl);
    // A drag left and up with Ctrl must raise Q, and send no value at all to frequency or gain.
    drag (start - juce::Point<float> (30.0f, 100.0f), ctrl);
    release (start - juce::Point<float> (30.0f, 100.0f), ctrl);

    EXPECT_GT (band().qParam->get(), 0.71f);
    EXPECT_FLOAT_EQ (band().freqParam->get(), 1000.0f);
    EXPECT_FLOAT_EQ (band().gainParam->get(), 6.0f);
    EXPECT_EQ (recorder.valueChanges[indexOf (band().freqParam)], 0);
    EXPECT_EQ (recorder.valueChanges[indexOf (band().gainParam)], 0);
    expectBalancedGestures();
}

TEST_F (DotSlidersTest, ModifierChangesDuringADragKeepGesturesBalanced)
{
    struct Step
    {
        juce::ModifierKeys mods;
        float dx, dy;
    };
    // Each sequence switches the modifier partway through one drag; every switch must still leave
    // gestures paired once the release arrives.
    const std::vector<std::vector<Step>> sequences {
        { { none, 0, 0 }, { none, 10, -10 }, { ctrl, 20, -20 }, { none, 30, -30 } }, // none -> Ctrl -> none
        { { ctrl, 0, 0 }, { ctrl, 0, -15 }, { none, 15, -30 } },                     // Ctrl -> none
    };
    for (const auto& steps : sequences)
    {
        const auto start = bandPoint();
        press (start, steps.front().mods);
        for (size_t i = 1; i < steps.size(); ++i)
            drag (start + juce::Point<float> (steps[i].dx, steps[i].dy), steps[i].mods);
        release (start + juce::Point<float> (steps.back().dx, steps.back().dy), steps.back().mods);
        expectBalancedGestures();
    }
    // Both the Ctrl parts and the plain parts of the drags sent values.
    EXPECT_GT (recorder.valueChanges[indexOf (band().qParam)], 0);
    EXPECT_GT (recorder.valueChanges[indexOf (band().freqParam)], 0);
}

TEST_F (DotSlidersTest, RightDragAfterALeftDragChangesNothing)
{
    const auto start = bandPoint();
    press (start, none);
    drag (start + juce::Point<float> (40.0f, 0.0f), none);
    release (start + juce::Point<float> (40.0f, 0.0f), none);
    // The state after the left drag, against which the right-button drag is compared.
    const auto frequency = band().freqParam->get();
    const auto changes = recorder.totalValueChanges();

    const auto next = bandPoint();
    press (next, right);
    drag (next + juce::Point<float> (60.0f, -60.0f), right);
    release (next + juce::Point<float> (60.0f, -60.0f), right);

    // A right-button press, drag and release sends no value and leaves the frequency where it was.
    EXPECT_EQ (recorder.totalValueChanges(), changes);
    EXPECT_FLOAT_EQ (band().freqParam->get(), frequency);
    expectBalancedGestures();
}

TEST_F (DotSlidersTest, DoubleClickResetsToDefaults)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
        bool resetsFrequencyAndGain, resetsQ;
    };

    // A plain double click resets frequency and gain and keeps Q; a Ctrl double click resets only
    // Q.
    for (const auto& c : { Case { "no modifier", none, true, false }, Case { "ctrl", ctrl, false, true } })
    {
        // Away from every default (1000 Hz, Q 0.71, 0 dB), so each reset and each value kept shows.
        constexpr float frequency = 3000.0f, q = 4.0f, gain = 6.0f;
        set (*band().freqParam, frequency);
        set (*band().qParam, q);
        set (*band().gainParam, gain);
        recorder.clear();

        // A click count of 2 makes a double click at the band's point.
        group().mouseDoubleClick (event (bandPoint(), c.mods, 2));

        // The default plain value for a parameter that should reset, otherwise the value set
        // above.
        const auto expected = [] (const auto& parameter, bool reset, float kept)
        { return reset ? parameter.getDefaultPlainValue() : kept; };
        EXPECT_NEAR (band().freqParam->get(), expected (*band().freqParam, c.resetsFrequencyAndGain, frequency), 0.01f)
            << c.name;
        EXPECT_NEAR (band().gainParam->get(), expected (*band().gainParam, c.resetsFrequencyAndGain, gain), 1.0e-4f)
            << c.name;
        EXPECT_NEAR (band().qParam->get(), expected (*band().qParam, c.resetsQ, q), 1.0e-4f) << c.name;
        expectBalancedGestures();
    }
}

TEST_F (DotSlidersTest, PressAwayFromTheHandlesClearsTheSelection)
{
    plot().selectBand (0);
    // Set by hand because event() reads it as the press position for this press.
    pressPosition = { 5.0f, 5.0f };
    // The event is built in the group's coordinates and converted to the plot's, since this press
    // goes to the plot itself.
    plot().mouseDown (event ({ 5.0f, 5.0f }, none).getEventRelativeTo (&plot()));
    EXPECT_FALSE (group().isSelected);
}
