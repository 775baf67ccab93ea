/*
 * Paints rotary sliders through the knob looks and probes pixels at known points on the knob: the
 * layout of an 84 × 100 knob, the value arc and pointer at minimum and maximum, the value-box pill
 * and its dimmed text, the gradient looks' arc colours, and the value box's font and highlight.
 * Knob wraps a slider built the way the panels build it, and onRing turns a radius and angle into
 * the pixel at that point around the knob centre (42, 42).
 */
#include "editor/lnf/LookProbes.h"
#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/KnobGradCrunchLNF.h"
#include "source/editor/lnf/KnobGradGritLNF.h"
#include "source/editor/lnf/KnobGradWarmthLNF.h"
#include "source/editor/lnf/KnobLNF.h"

namespace
{
namespace colours = velmora::colours;
namespace lnf = velmora::lnf;
using namespace kelvane::test::looks;

/** An 84 × 100 knob with a 21-pixel value box, as the panels build it. */
class Knob
{
public:
    explicit Knob (juce::LookAndFeel& look)
    {
        slider.setLookAndFeel (&look);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 84, 21);
        slider.setBounds (0, 0, 84, 100);
        slider.setRange (0.0, 1.0);
    }

    // The look is removed in the destructor, so a Knob must not outlive the look it was given.
    ~Knob() { slider.setLookAndFeel (nullptr); }

    // Sets the value without notification and the enabled state, then paints the whole slider; the
    // range set above is 0 to 1.
    juce::Image paintAt (double value, bool enabled = true)
    {
        slider.setValue (value, juce::dontSendNotification);
        slider.setEnabled (enabled);
        return paint (slider);
    }

    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
};

// Angle 0 points straight up and grows clockwise, since y subtracts the cosine; floor picks the
// pixel holding the point. Example: radius 24 at angle 0 gives (42, 18).
juce::Point<int> onRing (float radius, float angle)
{
    return { (int) std::floor (42.0f + radius * std::sin (angle)),
             (int) std::floor (42.0f - radius * std::cos (angle)) };
}

// The arc spans 1.6π from 1.2π to 2.8π; 2.8π points the same way as 0.8π, so the gap between the
// ends is at the bottom.
constexpr float knobStartAngle = 1.2f * juce::MathConstants<float>::pi;
constexpr float knobEndAngle = 2.8f * juce::MathConstants<float>::pi;

TEST (KnobLNF, LayoutOf84By100)
{
    lnf::KnobLNF plain;
    lnf::KnobGradWarmthLNF gradient;
    Knob a (plain), b (gradient);

    const auto plainLayout = plain.getSliderLayout (a.slider);
    const auto gradientLayout = gradient.getSliderLayout (b.slider);
    // Both looks share the slider bounds; the value box starts at y 79, which is 100 less the
    // 21-pixel box, and the gradient look's box starts at x 21 and is 63 wide.
    EXPECT_EQ (plainLayout.sliderBounds, juce::Rectangle<int> (42, 0, 84, 100));
    EXPECT_EQ (plainLayout.textBoxBounds, juce::Rectangle<int> (0, 79, 84, 21));
    EXPECT_EQ (gradientLayout.sliderBounds, juce::Rectangle<int> (42, 0, 84, 100));
    EXPECT_EQ (gradientLayout.textBoxBounds, juce::Rectangle<int> (21, 79, 63, 21));
}

TEST (KnobLNF, ValueArcAndPointerAtMinimumAndMaximum)
{
    lnf::KnobLNF look;
    Knob knob (look);

    // top lies on the value track at radius 24, and the pointer probes lie at radius 16 on the
    // start and end angles.
    const auto top = onRing (24.0f, 0.0f);
    const auto startPointer = onRing (16.0f, knobStartAngle);
    const auto endPointer = onRing (16.0f, knobEndAngle);

    const auto atMinimum = knob.paintAt (0.0);
    EXPECT_TRUE (coloursNear (pixelAt (atMinimum, 42, 42), colours::control, 0)) << "body";
    EXPECT_TRUE (coloursNear (pixelAt (atMinimum, top.x, top.y), colours::background, 2)) << "bare track";
    EXPECT_TRUE (coloursNear (pixelAt (atMinimum, startPointer.x, startPointer.y), colours::accent, 40)) << "pointer";
    EXPECT_FALSE (coloursNear (pixelAt (atMinimum, endPointer.x, endPointer.y), colours::accent, 40));

    const auto atMaximum = knob.paintAt (1.0);
    EXPECT_TRUE (coloursNear (pixelAt (atMaximum, top.x, top.y), colours::accent, 40)) << "value arc";
    EXPECT_TRUE (coloursNear (pixelAt (atMaximum, endPointer.x, endPointer.y), colours::accent, 40)) << "pointer";
    EXPECT_FALSE (coloursNear (pixelAt (atMaximum, startPointer.x, startPointer.y), colours::accent, 40));

    // Disabled at maximum, the track stays bare and the pointer probe shows only the body colour.
    const auto disabled = knob.paintAt (1.0, false);
    EXPECT_TRUE (coloursNear (pixelAt (disabled, top.x, top.y), colours::background, 2)) << "no arc when disabled";
    EXPECT_TRUE (coloursNear (pixelAt (disabled, endPointer.x, endPointer.y), colours::control, 0)) << "no pointer";
}

TEST (KnobLNF, ValueBoxIsAPillWithTextThatDimsWhenDisabled)
{
    lnf::KnobLNF look;
    Knob knob (look);
    const auto enabled = knob.paintAt (0.5);
    // (0, 79) is the value box's top-left pixel; zero alpha there shows the pill's rounded corner.
    EXPECT_EQ (pixelAt (enabled, 0, 79).getAlpha(), 0) << "pill corner";
    EXPECT_TRUE (coloursNear (pixelAt (enabled, 12, 89), colours::raised, 0));
    EXPECT_TRUE (coloursNear (brightestIn (enabled, { 20, 80, 44, 19 }), colours::text, 16));

    const auto disabled = knob.paintAt (0.5, false);
    EXPECT_TRUE (coloursNear (pixelAt (disabled, 12, 89), colours::raised, 0)) << "the pill is unchanged";
    EXPECT_TRUE (coloursNear (brightestIn (disabled, { 20, 80, 44, 19 }),
                              over (colours::text.withMultipliedAlpha (0.5f), colours::raised), 12));
}

// atStart, atTop and atEnd are the colours expected on the arc near its start, at its top and near
// its end; makeLook builds a fresh look for the run.
struct GradientCase
{
    const char* name;
    std::function<std::unique_ptr<lnf::KnobLNF>()> makeLook;
    juce::Colour atStart, atTop, atEnd;
};

class GradientKnobTest : public ::testing::TestWithParam<GradientCase>
{
};

// The arc takes the colour of the disc beneath it: the disc is anchored on the body and scaled
// to it, so the start, the top and the end of the arc show the disc's colours at those angles.
TEST_P (GradientKnobTest, ArcTakesTheDiscsColours)
{
    const auto look = GetParam().makeLook();
    Knob knob (*look);
    const auto image = knob.paintAt (1.0);

    // The start and end probes sit 0.08 radians inside the arc's ends so they land on the arc.
    const auto start = onRing (24.0f, knobStartAngle + 0.08f);
    const auto top = onRing (24.0f, 0.0f);
    const auto end = onRing (24.0f, knobEndAngle - 0.08f);
    EXPECT_TRUE (coloursNear (pixelAt (image, start.x, start.y), GetParam().atStart, 48)) << "start";
    EXPECT_TRUE (coloursNear (pixelAt (image, top.x, top.y), GetParam().atTop, 48)) << "top";
    EXPECT_TRUE (coloursNear (pixelAt (image, end.x, end.y), GetParam().atEnd, 48)) << "end";

    // With the narrower value box the look still draws the raised pill, so the square left of the
    // box shows the raised colour.
    EXPECT_TRUE (coloursNear (pixelAt (image, 10, 89), colours::raised, 0)) << "backing pill under the free square";
    EXPECT_EQ (pixelAt (image, 0, 79).getAlpha(), 0) << "backing pill's corner";
}

INSTANTIATE_TEST_SUITE_P (
    Characters, GradientKnobTest,
    ::testing::Values (GradientCase { "Warmth", [] { return std::make_unique<lnf::KnobGradWarmthLNF>(); },
                                      colours::yellow, colours::orange, colours::pink },
                       GradientCase { "Crunch", [] { return std::make_unique<lnf::KnobGradCrunchLNF>(); },
                                      colours::green, colours::blue, colours::purple },
                       GradientCase { "Grit", [] { return std::make_unique<lnf::KnobGradGritLNF>(); },
                                      colours::purple.interpolatedWith (colours::accent, 0.4f), colours::green,
                                      juce::Colour (0xffef2d4e).interpolatedWith (colours::pink, 0.6f) }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (KnobLNF, ValueBoxUsesGeistMonoAndTheAccentHighlight)
{
    lnf::KnobLNF look;
    Knob knob (look);
    // createSliderTextBox returns a new label the caller owns, so the unique_ptr deletes it.
    std::unique_ptr<juce::Label> label (look.createSliderTextBox (knob.slider));

    EXPECT_EQ (label->getFont().getTypefacePtr()->getName(), "Geist Mono");
    EXPECT_EQ (label->findColour (juce::TextEditor::highlightColourId), colours::accent);
}
} // namespace
