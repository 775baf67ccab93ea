/*
 * Drives the global look over real JUCE components and reads back pixels to check its drawing:
 * text-button body and ink across hover, press, toggle and enabled states, independence from
 * position, label ink when disabled or editing, label line count by height, table-header sort
 * chevrons, progress-bar fill and stripes, alert-window corners and icon, and menu windows that
 * close when the look drawing them dies. Most tests set the look on a component, paint it through
 * the probe helpers and take the look off again before the component and the look are destroyed.
 * The menu-look test at the end calls drawing methods directly instead.
 */
#include "source/editor/lnf/GlobalLNF.h"
#include "editor/lnf/LookProbes.h"
#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/MenuLNF.h"
#include "support/TestEnvironment.h"

namespace
{
namespace colours = velmora::colours;
using namespace kelvane::test::looks;
using velmora::lnf::GlobalLNF;

// One button state: name becomes the test-name suffix, the four flags set hover, press, toggle and
// enablement, and ink is the expected text colour before it is laid over the control colour.
struct ButtonCase
{
    const char* name;
    bool over, down, toggled, enabled;
    juce::Colour ink;
};

class GlobalLNFButtonTest : public ::testing::TestWithParam<ButtonCase>
{
};

TEST_P (GlobalLNFButtonTest, BodyAndTextInk)
{
    const auto& state = GetParam();
    GlobalLNF look;
    juce::TextButton button ("HILL");
    button.setLookAndFeel (&look);
    button.setSize (90, 30);
    button.setToggleState (state.toggled, juce::dontSendNotification);
    button.setEnabled (state.enabled);

    // paintButton renders the button with the given hover and press flags.
    const auto image = paintButton (button, state.over, state.down);

    // A top-left pixel with alpha below 0x20 shows the body is a rounded rectangle.
    EXPECT_LT (pixelAt (image, 0, 0).getAlpha(), 0x20) << "rounded corner";
    EXPECT_TRUE (coloursNear (pixelAt (image, 4, 15), colours::control, 0)) << "body";
    EXPECT_TRUE (coloursNear (pixelAt (image, 45, 2), colours::control, 0)) << "body above the text";
    // The brightest pixel in the text area is compared with the ink laid over the control colour,
    // with a tolerance of 12, so antialiased edges do not matter.
    EXPECT_TRUE (coloursNear (brightestIn (image, { 20, 8, 50, 14 }), over (state.ink, colours::control), 12))
        << "text ink";
    // Removes the look before the button is destroyed, so the component never holds a pointer to a
    // look being torn down.
    button.setLookAndFeel (nullptr);
}

// Over and down rows expect white ink; disabled rows expect half-alpha ink, and a pressed disabled
// button gets half-alpha white.
const auto white = juce::Colours::white;
INSTANTIATE_TEST_SUITE_P (
    States, GlobalLNFButtonTest,
    ::testing::Values (ButtonCase { "normal", false, false, false, true, colours::text },
                       ButtonCase { "over", true, false, false, true, white },
                       ButtonCase { "down", false, true, false, true, white },
                       ButtonCase { "toggledOn", false, false, true, true, colours::text },
                       ButtonCase { "disabled", false, false, false, false, colours::text.withMultipliedAlpha (0.5f) },
                       ButtonCase { "disabledDown", false, true, false, false, white.withMultipliedAlpha (0.5f) }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The placed button is a child at (100, 50) of a parent; its pixels must equal the origin button's
// exactly, which would fail if drawing depended on where the button sits in its parent.
TEST (GlobalLNF, ButtonAwayFromTheOriginLooksTheSame)
{
    GlobalLNF look;
    juce::Component parent;
    juce::TextButton atOrigin ("HILL"), placed ("HILL");
    parent.setSize (300, 200);
    parent.addChildComponent (placed);
    atOrigin.setLookAndFeel (&look);
    placed.setLookAndFeel (&look);
    atOrigin.setBounds (0, 0, 90, 30);
    placed.setBounds (100, 50, 90, 30);

    const auto a = paintButton (atOrigin, false, false);
    const auto b = paintButton (placed, false, false);

    // ASSERT_EQ stops at the first differing pixel rather than reporting thousands.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ (a.getPixelAt (x, y).getARGB(), b.getPixelAt (x, y).getARGB()) << x << ", " << y;

    atOrigin.setLookAndFeel (nullptr);
    placed.setLookAndFeel (nullptr);
}

TEST (GlobalLNF, LabelInkIsHalvedWhenDisabledAndNothingIsDrawnWhileEditing)
{
    GlobalLNF look;
    juce::Component parent;
    juce::Label label ({}, "HILL");
    // The look is set on the parent only; the label inherits it, and disabling the parent is what
    // disables the label below.
    parent.setLookAndFeel (&look);
    parent.setSize (90, 30);
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 90, 30);
    label.setJustificationType (juce::Justification::centred);

    const auto inkArea = juce::Rectangle<int> (20, 5, 50, 20);
    const auto background = colours::control;
    // The label is painted over the control colour so its ink can be compared with the text
    // colour.
    EXPECT_TRUE (coloursNear (brightestIn (paint (label, background), inkArea), colours::text, 12));

    parent.setEnabled (false);
    EXPECT_TRUE (coloursNear (brightestIn (paint (label, background), inkArea),
                              over (colours::text.withMultipliedAlpha (0.5f), background), 12));

    parent.setEnabled (true);
    {
        // The label is on no screen, so JUCE asserts when its editor takes the keyboard focus.
        const kelvane::test::ScopedJuceAssertionsExpected notOnScreen { { "juce_Component.cpp", 2990 } };
        label.showEditor();
    }
    ASSERT_TRUE (label.isBeingEdited());
    juce::Image editing (juce::Image::ARGB, 90, 30, true);
    {
        juce::Graphics g (editing);
        // drawLabel is called directly while the editor is showing; every pixel must stay fully
        // transparent, so the look draws no text beneath the editor.
        look.drawLabel (g, label);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ (editing.getPixelAt (x, y).getAlpha(), 0) << "drawn while editing at " << x << ", " << y;
    // Passing true discards the edit, so the label text is unchanged before the look is removed.
    label.hideEditor (true);
    parent.setLookAndFeel (nullptr);
}

TEST (GlobalLNF, LabelLinesFollowItsHeightAtLeastOne)
{
    GlobalLNF look;
    juce::Label label ({}, "ONE TWO THREE FOUR FIVE");
    label.setLookAndFeel (&look);
    label.setJustificationType (juce::Justification::centred);

    // Each pair is a height and the expected count of text bands in a 60-pixel-wide label: 10 and
    // 20 give one line, 30 gives two, 45 gives three, so the lines grow with height and never fall
    // below one.
    const std::pair<int, int> heightsAndLines[] = { { 10, 1 }, { 20, 1 }, { 30, 2 }, { 45, 3 } };

    for (const auto& [height, lines] : heightsAndLines)
    {
        label.setSize (60, height);
        EXPECT_EQ (countInkBands (paint (label)), lines) << "height " << height;
    }

    label.setLookAndFeel (nullptr);
}

TEST (GlobalLNF, TableHeaderChevronPointsUpForwardsAndDownBackwards)
{
    GlobalLNF look;
    juce::TableHeaderComponent header;
    header.setLookAndFeel (&look);
    constexpr int width = 120, height = 40;

    for (const auto forwards : { true, false })
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (image);
            g.fillAll (colours::background);
            const auto flag =
                forwards ? juce::TableHeaderComponent::sortedForwards : juce::TableHeaderComponent::sortedBackwards;
            // Column id 1, neither hovered nor pressed, with the sort flag; the column name is
            // empty, so only the chevron is inked.
            look.drawTableHeaderColumn (g, header, {}, 1, width, height, false, false, flag);
        }

        // The chevron's box: the right height / 2 = 20 pixels of the text area (4..116), less 2.
        const juce::Rectangle<int> box (98, 2, 16, 36);
        // top and bottom become the first inked row found from above and from below; -1 means
        // none, and the outer loop stops once one is found.
        auto top = -1, bottom = -1;
        for (int y = box.getY(); y < box.getBottom() && top < 0; ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (inked (image, x, y, colours::background))
                    top = y;
        // The loop decrements before testing, so it starts on the box's last row, box.getBottom()
        // - 1.
        for (int y = box.getBottom(); --y >= box.getY() && bottom < 0;)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (inked (image, x, y, colours::background))
                    bottom = y;

        ASSERT_GE (top, 0);
        const auto centreX = box.getCentreX();
        // The apex is in the middle column; the ends are at the box's sides.
        const auto apexRow = forwards ? top : bottom;
        const auto endsRow = forwards ? bottom : top;
        EXPECT_TRUE (inked (image, centreX, apexRow, colours::background)) << (forwards ? "up" : "down");
        EXPECT_FALSE (inked (image, centreX, endsRow, colours::background)) << (forwards ? "up" : "down");
        // Three rows past the middle toward the open ends, the centre column must be background:
        // an outline chevron leaves it empty where a filled triangle would ink it.
        EXPECT_FALSE (inked (image, centreX, (top + bottom) / 2 + (forwards ? 3 : -3), colours::background))
            << "an outline, not filled";
    }

    header.setLookAndFeel (nullptr);
}

TEST (GlobalLNF, ProgressBarFillsTheLeftHalfAtHalfAndStripesWhenUnknown)
{
    GlobalLNF look;
    // ProgressBar keeps a reference to this value; the draws below pass their own progress
    // straight to drawProgressBar, so it is never changed.
    double progress = 0.0;
    juce::ProgressBar bar (progress);
    bar.setLookAndFeel (&look);
    constexpr int width = 200, height = 20;

    const auto draw = [&] (int w, int h, double value)
    {
        // jmax keeps the image at least 1 × 1 so the zero-height call can still create it, while
        // drawProgressBar still receives the real width and height.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
        juce::Graphics g (image);
        look.drawProgressBar (g, bar, w, h, value, {});
        return image;
    };

    const auto half = draw (width, height, 0.5);
    // At 0.5 on a 200-pixel bar the fill ends near x 100: pixels at 50 and 98 must be accent, at
    // 102 and 150 the control track.
    EXPECT_TRUE (coloursNear (pixelAt (half, 50, 10), colours::accent, 0));
    EXPECT_TRUE (coloursNear (pixelAt (half, 98, 10), colours::accent, 0));
    EXPECT_TRUE (coloursNear (pixelAt (half, 102, 10), colours::control, 0));
    EXPECT_TRUE (coloursNear (pixelAt (half, 150, 10), colours::control, 0));
    EXPECT_EQ (pixelAt (half, 0, 0).getAlpha(), 0) << "rounded track";

    // Stripes 2 × height apart along the middle row: lit and unlit columns within every period.
    const auto stripes = draw (width, height, -1.0);
    const auto stripe = over (colours::accent.withMultipliedAlpha (0.85f), colours::control);
    int lit = 0, unlit = 0;
    // The 40-pixel window from x 40 spans one stripe period of 2 × 20; lit and unlit columns must
    // each number at least 16 of those 40.
    for (int x = 40; x < 40 + 2 * height; ++x)
    {
        lit += coloursNear (pixelAt (stripes, x, 10), stripe, 3) ? 1 : 0;
        unlit += coloursNear (pixelAt (stripes, x, 10), colours::control, 3) ? 1 : 0;
    }
    EXPECT_GE (lit, height - 4);
    EXPECT_GE (unlit, height - 4);

    const auto square = draw (height, height, 0.5);
    EXPECT_EQ (pixelAt (square, 10, 10).getAlpha(), 0) << "a square bar is circular in JUCE 7: not drawn";

    draw (width, 0, -1.0); // no stripe period to divide by: draws nothing, and no crash
    bar.setLookAndFeel (nullptr);
}

TEST (GlobalLNF, AlertBoxKeepsItsIconInsideAndDrawsNothingOutsideItsRoundedCorners)
{
    GlobalLNF look;
    // createAlertWindow returns a window the caller owns; the unique_ptr deletes it at the end of
    // the test, after the look has been taken off.
    const std::unique_ptr<juce::AlertWindow> box (
        look.createAlertWindow ("Scan complete", "The following files appeared to be plugin files:\nNotAPlugin.vst3",
                                "OK", {}, {}, juce::MessageBoxIconType::InfoIcon, 1, nullptr));
    box->setLookAndFeel (&look);

    const auto behind = juce::Colours::magenta;
    // Painting over magenta shows which pixels the box leaves untouched.
    const auto image = paint (*box, behind);
    const auto lastX = image.getWidth() - 1, lastY = image.getHeight() - 1;

    // All four corner pixels must be exactly the magenta behind, so the rounded corners draw
    // nothing there.
    for (const auto& [x, y] : { std::pair { 0, 0 }, { lastX, 0 }, { 0, lastY }, { lastX, lastY } })
        EXPECT_EQ (pixelAt (image, x, y).getARGB(), behind.getARGB()) << "outside the corner at " << x << ", " << y;

    // Along the top and left edges beside the icon, only the box: the icon lies wholly inside.
    for (int i = 6; i < 120; ++i)
    {
        ASSERT_TRUE (coloursNear (pixelAt (image, i, 3), colours::list, 0)) << "top edge at x " << i;
        ASSERT_TRUE (coloursNear (pixelAt (image, 3, i), colours::list, 0)) << "left edge at y " << i;
    }

    // The expected disc colour is the given colour at 0.4 alpha laid over the box's list colour.
    const auto disc = over (juce::Colour (0xff00b0b9).withAlpha (0.4f), colours::list);
    EXPECT_TRUE (coloursNear (pixelAt (image, 22, 50), disc, 2)) << "the info disc, beside its letter";
    box->setLookAndFeel (nullptr);
}

/** The menu windows shown inside a component (menus given it as their parent), open or not. JUCE
    names every menu window "menu". */
juce::Array<juce::Component*> menuWindowsIn (const juce::Component& parent)
{
    juce::Array<juce::Component*> windows;
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu")
            windows.add (child);
    return windows;
}

// Counts only visible windows, since a closed menu window stays a child until it is deleted later.
int openMenusIn (const juce::Component& parent)
{
    auto open = 0;
    for (auto* window : menuWindowsIn (parent))
        open += window->isVisible() ? 1 : 0;
    return open;
}

/** A menu drawn with the look, shown inside the parent, with its only item's submenu open (the
    keys a person would press), as the equaliser handles' menus always are. */
void showMenuWithOpenSubmenu (juce::Component& parent, juce::LookAndFeel& look)
{
    juce::PopupMenu band;
    band.addItem (1, "Bell");
    juce::PopupMenu menu;
    menu.addSubMenu ("Band", band);
    menu.setLookAndFeel (&look);
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&parent));

    // showMenuAsync is expected to add the window to the parent at once, so it is found without
    // running the message loop; in this void helper ASSERT_NE returns early if it is missing.
    auto* window = menuWindowsIn (parent).getFirst();
    ASSERT_NE (window, nullptr);
    // Down selects the only item and right opens its submenu, giving two menu windows in the
    // parent.
    window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    window->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
}

// JUCE's assertions fail the test, so a menu window left holding the dead look shows up too.
TEST (GlobalLNF, ADyingLookClosesTheMenusItDrawsAndNoOther)
{
    juce::Component dyingLooksEditor, otherEditor;
    dyingLooksEditor.setSize (400, 300);
    otherEditor.setSize (400, 300);
    velmora::lnf::MenuLNF otherLook;
    {
        // Destroying this look at the end of the block must close the two windows it draws and
        // leave the other look's two open.
        velmora::lnf::MenuLNF dyingLook;
        showMenuWithOpenSubmenu (dyingLooksEditor, dyingLook);
        showMenuWithOpenSubmenu (otherEditor, otherLook);
        ASSERT_EQ (openMenusIn (dyingLooksEditor), 2) << "the menu and its submenu";
        ASSERT_EQ (openMenusIn (otherEditor), 2);
    }

    EXPECT_EQ (openMenusIn (dyingLooksEditor), 0);
    EXPECT_EQ (openMenusIn (otherEditor), 2) << "another look's menu stays open";

    // Closes the remaining menus, then runs the message loop so the closed windows get deleted.
    juce::PopupMenu::dismissAllActiveMenus();
    kelvane::test::runMessageLoop (20);
    EXPECT_TRUE (menuWindowsIn (dyingLooksEditor).isEmpty()) << "closed menus are deleted";
}

TEST (MenuLNF, TickedItemsShowNoTickAndTheButtonFontFollowsTheHeight)
{
    velmora::lnf::MenuLNF look;
    // Draws the background and then one active, unhighlighted item named Bell into a 200 × 26
    // image; only the ticked flag differs between calls.
    const auto drawItem = [&look] (bool ticked)
    {
        juce::Image image (juce::Image::ARGB, 200, 26, true);
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 200, 26);
        look.drawPopupMenuItem (g, { 0, 0, 200, 26 }, false, true, false, ticked, false, "Bell", {}, nullptr, nullptr);
        return image;
    };

    const auto ticked = drawItem (true), plain = drawItem (false);
    EXPECT_TRUE (coloursNear (pixelAt (plain, 2, 2), colours::background, 0));

    // Ticked and plain items must match pixel for pixel, so a tick changes nothing drawn.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (ticked.getPixelAt (x, y).getARGB(), plain.getPixelAt (x, y).getARGB()) << x << ", " << y;

    juce::TextButton button;
    // Button height 20 gives a 16-pixel font and 40 gives 18, so the size follows the height
    // without being proportional to it.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 20).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 40).getHeight(), 18.0f);
}
} // namespace
