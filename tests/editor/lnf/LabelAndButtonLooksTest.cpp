/*
 * Paints the button and label looks used around the editor and checks pixels: preset-bar arrows
 * that point by the button's title, the preset name label, the plug-in list show and hide buttons,
 * one- and two-line knob captions, power buttons, the automatic-gain switch and the filter-type
 * buttons that take their shape from their component ID. ScopedLook sets a look on one component
 * for a scope, parameterised suites run one case per state, title or ID, and helpers from the
 * probes header paint a component and measure its ink.
 */
#include "editor/lnf/LookProbes.h"
#include "source/editor/lnf/AutomaticGainBtnLNF.h"
#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/FilterTypeBtnsLNF.h"
#include "source/editor/lnf/HidePluginListBtnLNF.h"
#include "source/editor/lnf/KnobLabel2LinesLNF.h"
#include "source/editor/lnf/KnobLabelLNF.h"
#include "source/editor/lnf/PowerBtnsLNF.h"
#include "source/editor/lnf/PresetsCompLNF.h"
#include "source/editor/lnf/ShowPluginListBtnLNF.h"

namespace
{
namespace colours = velmora::colours;
namespace lnf = velmora::lnf;
using namespace kelvane::test::looks;

// The colour expected for ink that is not lit, in the automatic-gain and filter-type tests.
const juce::Colour unlit { 0xff413e46 };

/** Sets a look on a component for the scope, and takes it off before either dies. */
class ScopedLook
{
public:
    ScopedLook (juce::Component& c, juce::LookAndFeel& look)
        : component (c)
    {
        component.setLookAndFeel (&look);
    }
    ~ScopedLook() { component.setLookAndFeel (nullptr); }

private:
    // Held by reference, so the component must outlive the ScopedLook; declaring the ScopedLook
    // after the component gives that.
    juce::Component& component;
};

// --- Preset bar arrows ------------------------------------------------------------------------

struct ArrowCase
{
    // title is set on the button, and pointsLeft says whether the chevron must point left for that
    // title.
    const char* title;
    bool pointsLeft;
};

class PresetArrowTest : public ::testing::TestWithParam<ArrowCase>
{
};

TEST_P (PresetArrowTest, PointsByTheButtonsTitle)
{
    lnf::PresetsCompLNF look;
    juce::DrawableButton button ("arrow", juce::DrawableButton::ImageOnButtonBackground);
    const ScopedLook scoped (button, look);
    button.setTitle (GetParam().title);
    button.setSize (30, 30);

    juce::Image image (juce::Image::ARGB, 30, 30, true);
    {
        juce::Graphics g (image);
        g.fillAll (colours::control);
        // The chevron is expected from drawButtonBackground alone, with the button neither hovered
        // nor pressed.
        look.drawButtonBackground (g, button, {}, false, false);
    }

    // The chevron fits (8, 8, 14, 14): 7 wide, 14 high, centred, its tip at mid-height.
    const auto background = colours::control;
    // A left tip inks (12, 15) at mid-height but leaves (12, 9) above it empty; a right tip does
    // the same at x 17.
    const auto tipOnLeft = inked (image, 12, 15, background) && ! inked (image, 12, 9, background);
    const auto tipOnRight = inked (image, 17, 15, background) && ! inked (image, 17, 9, background);
    EXPECT_EQ (tipOnLeft, GetParam().pointsLeft);
    EXPECT_EQ (tipOnRight, ! GetParam().pointsLeft);

    // A thin diagonal never covers a whole pixel: its ink lies between the body and the text
    // colour, and passes the text colour only under the mouse, where it is white.
    const auto ink = brightestIn (image, { 0, 0, 30, 30 });
    EXPECT_LE (ink.getRed(), colours::text.getRed());
    EXPECT_GT (ink.getRed(), colours::control.getRed() + 60);

    juce::Image highlighted (juce::Image::ARGB, 30, 30, true);
    {
        juce::Graphics g (highlighted);
        g.fillAll (colours::control);
        look.drawButtonBackground (g, button, {}, true, false);
    }
    // Under the mouse the ink must pass the text colour's red, being white there.
    EXPECT_GT (brightestIn (highlighted, { 0, 0, 30, 30 }).getRed(), colours::text.getRed());
}

// As the cases run, 'previous preset' and 'prev' point left while 'Previous' and the empty title
// point right, so the match is case-sensitive; names use the index because titles may be empty or
// hold spaces, which gtest names cannot.
INSTANTIATE_TEST_SUITE_P (Titles, PresetArrowTest,
                          ::testing::Values (ArrowCase { "previous preset", true }, ArrowCase { "prev", true },
                                             ArrowCase { "Previous", false }, ArrowCase { "", false },
                                             ArrowCase { "next preset", false }),
                          [] (const auto& testCase) { return "case" + std::to_string (testCase.index); });

TEST (PresetsCompLNF, NameLabelIsUpperCaseAndDimmedWhenDisabled)
{
    lnf::PresetsCompLNF look;
    juce::Label label ({}, "Default");
    const ScopedLook scoped (label, look);
    label.setSize (150, 30);

    const auto area = juce::Rectangle<int> (20, 5, 110, 20);
    // The name label is painted over the control colour, and its brightest ink is compared with
    // the full text colour before it is disabled.
    EXPECT_TRUE (coloursNear (brightestIn (paint (label, colours::control), area), colours::text, 12));
    label.setEnabled (false);
    EXPECT_TRUE (coloursNear (brightestIn (paint (label, colours::control), area),
                              over (colours::text.withMultipliedAlpha (0.5f), colours::control), 12));
}

// --- Plug-in list buttons ---------------------------------------------------------------------

TEST (PluginListButtons, ShowDrawsTextAndArrowAndDimsBothWhenDisabled)
{
    lnf::ShowPluginListBtnLNF look;
    juce::TextButton button ("PLUGINS");
    const ScopedLook scoped (button, look);
    button.setSize (85, 30);

    // The arrow is expected in the 20-pixel strip at the right end of the 85-pixel button, the
    // text in the area to its left.
    const auto arrowStrip = juce::Rectangle<int> (65, 0, 20, 30);
    const auto textArea = juce::Rectangle<int> (8, 5, 50, 20);

    const auto normal = paintButton (button, false, false);
    EXPECT_TRUE (coloursNear (pixelAt (normal, 3, 15), colours::control, 0));
    EXPECT_TRUE (coloursNear (brightestIn (normal, textArea), colours::text, 12));
    EXPECT_TRUE (coloursNear (brightestIn (normal, arrowStrip), colours::text, 40));
    // Hovered, the text turns white.
    EXPECT_TRUE (coloursNear (brightestIn (paintButton (button, true, false), textArea), juce::Colours::white, 12));

    button.setEnabled (false);
    const auto disabled = paintButton (button, false, false);
    const auto halfText = over (colours::text.withMultipliedAlpha (0.5f), colours::control);
    EXPECT_TRUE (coloursNear (pixelAt (disabled, 3, 15), colours::control, 0));
    EXPECT_TRUE (coloursNear (brightestIn (disabled, textArea), halfText, 12));
    // The disabled arrow is only checked to be no brighter than the half-alpha text plus 0.02,
    // rather than matched exactly.
    EXPECT_LT (brightestIn (disabled, arrowStrip).getBrightness(), halfText.getBrightness() + 0.02f);
}

TEST (PluginListButtons, HideDrawsACrossAndNeverItsText)
{
    lnf::HidePluginListBtnLNF look;
    juce::TextButton withText ("A VERY LONG TEXT"), withoutText;
    const ScopedLook scopedA (withText, look), scopedB (withoutText, look);
    withText.setSize (40, 40);
    withoutText.setSize (40, 40);

    const auto a = paintButton (withText, false, false), b = paintButton (withoutText, false, false);
    // Both buttons must paint identically, so the text, long or empty, never reaches the image.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (a.getPixelAt (x, y).getARGB(), b.getPixelAt (x, y).getARGB()) << x << ", " << y;

    // Ink at the centre and on the diagonal at (12, 12), but none at (20, 13) just above the
    // centre, marks a diagonal cross rather than an upright one.
    EXPECT_TRUE (inked (a, 20, 20, colours::control)) << "the cross meets in the middle";
    EXPECT_TRUE (inked (a, 12, 12, colours::control));
    EXPECT_FALSE (inked (a, 20, 13, colours::control));
}

// --- Knob captions ----------------------------------------------------------------------------

TEST (KnobCaptions, OneLineStaysFullAlphaWhenDisabledTwoLinesDims)
{
    lnf::KnobLabelLNF oneLine;
    lnf::KnobLabel2LinesLNF twoLines;
    juce::Label a ({}, "Output Gain"), b ({}, "Automatic Gain");
    const ScopedLook scopedA (a, oneLine), scopedB (b, twoLines);
    a.setSize (84, 20);
    b.setSize (84, 40);
    a.setEnabled (false);
    b.setEnabled (false);

    const auto background = colours::background;
    // Though both are disabled, the one-line caption keeps the full text colour, while the
    // two-line caption is compared with half-alpha text over the background.
    EXPECT_TRUE (coloursNear (brightestIn (paint (a, background), { 0, 0, 84, 20 }), colours::text, 12));
    EXPECT_TRUE (coloursNear (brightestIn (paint (b, background), { 0, 0, 84, 40 }),
                              over (colours::text.withMultipliedAlpha (0.5f), background), 12));
}

TEST (KnobCaptions, TwoLinesBreakAtTheBlank)
{
    lnf::KnobLabel2LinesLNF look;
    juce::Label label ({}, "Automatic Gain");
    const ScopedLook scoped (label, look);
    label.setSize (84, 40);
    // The 40-pixel-high label holds two bands of ink, one for each word.
    EXPECT_EQ (countInkBands (paint (label)), 2) << "AUTOMATIC above GAIN";

    label.setText ("Low Mid High", juce::dontSendNotification);
    // Three words give three bands, so each blank starts a new line.
    EXPECT_EQ (countInkBands (paint (label)), 3) << "a break at every blank";
}

// --- Power buttons ----------------------------------------------------------------------------

struct PowerCase
{
    const char* name;
    bool on, enabled;
    juce::Colour outer, inner; // the symbol's 1-pixel line and the 0.5-pixel line over its middle
};

class PowerButtonTest : public ::testing::TestWithParam<PowerCase>
{
};

TEST_P (PowerButtonTest, EdgeLineAndSymbol)
{
    lnf::PowerBtnsLNF look;
    juce::TextButton button ("Power");
    const ScopedLook scoped (button, look);
    button.setSize (21, 21);
    button.setToggleState (GetParam().on, juce::dontSendNotification);
    button.setEnabled (GetParam().enabled);

    const auto image = paintButton (button, false, false);

    // The right-most column is the background colour down its full height, and the next column in
    // is transparent: the background draws only that one-pixel line.
    for (int y = 0; y < 21; ++y)
        ASSERT_TRUE (coloursNear (pixelAt (image, 20, y), colours::background, 0)) << "edge line, row " << y;

    EXPECT_EQ (pixelAt (image, 19, 10).getAlpha(), 0) << "nothing else of the background";
    EXPECT_EQ (pixelAt (image, 10, 10).getAlpha(), 0) << "centre of the ring";
    // The ring's lowest point (10.5, 15) and the stem (10.5, 7).
    EXPECT_TRUE (inked (image, 10, 15, juce::Colours::transparentBlack));
    EXPECT_TRUE (inked (image, 10, 7, juce::Colours::transparentBlack));
    // (4, 4) in the top-left corner lies outside the symbol, so it stays empty.
    EXPECT_FALSE (inked (image, 4, 4, juce::Colours::transparentBlack));

    // Eight times larger, the lines cover whole pixels at the ring's lowest point (x 84, rows
    // 116 to 123): the outer line alone at its edges, the inner one over it in the middle. A
    // disabled symbol is drawn once, so its alpha stays at half where the lines would overlap.
    const auto large = paintButton (button, false, false, {}, 8);
    for (const auto y : { 116, 122 })
        EXPECT_TRUE (coloursNear (pixelAt (large, 84, y), GetParam().outer, 2)) << "outer line, row " << y;
    for (const auto y : { 119, 120 })
        EXPECT_TRUE (coloursNear (pixelAt (large, 84, y), GetParam().inner, 2)) << "inner line, row " << y;
}

const auto disabledSymbolInk = colours::text.withMultipliedAlpha (0.5f);
// On, the outer line is accent and the inner one a given colour; off, both are text; disabled,
// both are half-alpha text whether on or off.
INSTANTIATE_TEST_SUITE_P (
    States, PowerButtonTest,
    ::testing::Values (PowerCase { "on", true, true, colours::accent, juce::Colour (0xffa47cf3) },
                       PowerCase { "off", false, true, colours::text, colours::text },
                       PowerCase { "disabledOn", true, false, disabledSymbolInk, disabledSymbolInk },
                       PowerCase { "disabledOff", false, false, disabledSymbolInk, disabledSymbolInk }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// --- Automatic gain switch --------------------------------------------------------------------

TEST (AutomaticGainBtnLNF, ThumbSitsUnderOnOrOff)
{
    lnf::AutomaticGainBtnLNF look;
    juce::TextButton button ("Automatic Gain");
    const ScopedLook scoped (button, look);
    // A 30 × 56 switch whose thumb covers the lower half when on and the upper half when off, as
    // the rectangles below give.
    button.setSize (30, 56);

    for (const auto on : { true, false })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = paintButton (button, false, false);
        // Thumbs: (1.5, 29.5, 27, 25) when on, (1.5, 1.5, 27, 25) when off; probes beside the words.
        EXPECT_TRUE (coloursNear (pixelAt (image, 4, 34), on ? colours::background : colours::control, 0)) << on;
        EXPECT_TRUE (coloursNear (pixelAt (image, 4, 6), on ? colours::control : colours::background, 0)) << on;
        EXPECT_TRUE (coloursNear (pixelAt (image, 4, 28), colours::control, 0)) << "between the positions";

        // The word under the active thumb must be near white and the other near the unlit colour.
        const auto lit =
            brightestIn (image, on ? juce::Rectangle<int> (2, 30, 27, 25) : juce::Rectangle<int> (2, 2, 27, 25));
        const auto dark =
            brightestIn (image, on ? juce::Rectangle<int> (2, 2, 27, 25) : juce::Rectangle<int> (2, 30, 27, 25));
        EXPECT_TRUE (coloursNear (lit, juce::Colours::white, 16)) << on;
        EXPECT_TRUE (coloursNear (dark, unlit, 8)) << on;
    }

    button.setEnabled (false);
    button.setToggleState (true, juce::dontSendNotification);
    const auto disabled = paintButton (button, false, false);
    // Disabled and on, the thumb is half-alpha background over control, and its word stays unlit.
    EXPECT_TRUE (coloursNear (pixelAt (disabled, 4, 34),
                              over (colours::background.withMultipliedAlpha (0.5f), colours::control), 1));
    EXPECT_TRUE (coloursNear (brightestIn (disabled, { 2, 30, 27, 25 }), unlit, 8));
}

// --- Filter-type buttons ----------------------------------------------------------------------

struct FilterCase
{
    // id is set as the component ID; roundTop and roundBottom say which corners must be rounded.
    const char* id;
    bool roundTop, roundBottom;
};

class FilterTypeButtonTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P (FilterTypeButtonTest, CornersByIdAndIconLitOnlyWhenOnAndEnabled)
{
    lnf::FilterTypeBtnsLNF look;
    juce::ToggleButton button;
    const ScopedLook scoped (button, look);
    button.setComponentID (GetParam().id);
    button.setSize (46, 26);

    const auto off = paintButton (button, false, false);
    // A pixel with alpha below 0x40 counts as cut away by a rounded corner.
    const auto isRounded = [&off] (int x, int y) { return pixelAt (off, x, y).getAlpha() < 0x40; };
    EXPECT_EQ (isRounded (0, 0), GetParam().roundTop) << "top-left corner";
    EXPECT_EQ (isRounded (45, 0), GetParam().roundTop) << "top-right corner";
    EXPECT_EQ (isRounded (0, 25), GetParam().roundBottom) << "bottom-left corner";
    EXPECT_EQ (isRounded (45, 25), GetParam().roundBottom) << "bottom-right corner";
    EXPECT_TRUE (coloursNear (pixelAt (off, 3, 13), colours::control, 0));
    EXPECT_TRUE (coloursNear (brightestIn (off, { 5, 5, 36, 16 }), unlit, 12));

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintButton (button, false, false);
    // Toggled on, the body shows the background colour and the icon is near white.
    EXPECT_TRUE (coloursNear (pixelAt (on, 3, 13), colours::background, 0)) << "the inset of an active button";
    EXPECT_TRUE (coloursNear (brightestIn (on, { 5, 5, 36, 16 }), juce::Colours::white, 16));

    button.setEnabled (false);
    // Disabled while still toggled on, the icon falls back to the unlit colour.
    EXPECT_TRUE (coloursNear (brightestIn (paintButton (button, false, false), { 5, 5, 36, 16 }), unlit, 12));
}

// Only the exact IDs 'top' and 'bottom' round their corners; 'middle', the empty ID and 'Top' with
// a capital give square corners, and names use the index since an ID may be empty.
INSTANTIATE_TEST_SUITE_P (Ids, FilterTypeButtonTest,
                          ::testing::Values (FilterCase { "top", true, false }, FilterCase { "middle", false, false },
                                             FilterCase { "bottom", false, true }, FilterCase { "", false, false },
                                             FilterCase { "Top", false, false }),
                          [] (const auto& testCase) { return "case" + std::to_string (testCase.index); });

TEST (FilterTypeBtnsLNF, IconsFollowTheStackPosition)
{
    lnf::FilterTypeBtnsLNF look;
    // Paints a toggled-on button with the given ID and returns the first near-white row at x 9 and
    // x 37, the icon's left and right ends, or -1 where rows 4 to 21 hold none.
    const auto litRows = [&look] (const char* id)
    {
        juce::ToggleButton button;
        const ScopedLook scoped (button, look);
        button.setComponentID (id);
        button.setSize (46, 26);
        button.setToggleState (true, juce::dontSendNotification);
        const auto image = paintButton (button, false, false);
        // Where the icon's left and right ends lie: near the top (high) or the bottom (low).
        const auto inkRow = [&image] (int x)
        {
            for (int y = 4; y < 22; ++y)
                if (coloursNear (image.getPixelAt (x, y), juce::Colours::white, 90))
                    return y;
            return -1;
        };
        return std::pair { inkRow (9), inkRow (37) };
    };

    const auto [lowShelfLeft, lowShelfRight] = litRows ("top");
    // A smaller row is higher in the image, so a left row above the right one means the left end
    // is high.
    EXPECT_LT (lowShelfLeft, lowShelfRight) << "low shelf: high on the left";
    const auto [highShelfLeft, highShelfRight] = litRows ("bottom");
    EXPECT_GT (highShelfLeft, highShelfRight) << "high shelf: high on the right";
    const auto [bellLeft, bellRight] = litRows ("middle");
    EXPECT_EQ (bellLeft, bellRight) << "bell: low at both ends";
    // Both ends on row 14 or lower put the bell's ends in the lower part of the 26-pixel button.
    EXPECT_GT (bellLeft, 13);
}
} // namespace
