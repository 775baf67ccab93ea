#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/GlobalLNF.h"

#include <gtest/gtest.h>

namespace
{
namespace colours = velmora::colours;
using velmora::lnf::GlobalLNF;

TEST (Palette, ColoursWithAlphaAreExactly)
{
    EXPECT_EQ (colours::grid.getARGB(), 0x337089b2u);
    EXPECT_EQ (colours::gridEmphasis.getARGB(), 0x267089b2u);
    EXPECT_EQ (colours::glow.getARGB(), 0xcc2400ffu);
}

TEST (GlobalLNFColours, SchemeHoldsThePalette)
{
    using UI = juce::LookAndFeel_V4::ColourScheme::UIColour;
    const std::pair<UI, juce::uint32> expected[] = {
        { UI::windowBackground, 0xff19181b }, { UI::widgetBackground, 0xff19181b }, { UI::menuBackground, 0xff19181b },
        { UI::outline, 0xff1e1d20 },          { UI::defaultText, 0xffb1aeb7 },      { UI::defaultFill, 0xffb1aeb7 },
        { UI::highlightedText, 0xffffffff },  { UI::highlightedFill, 0x33ffffff },  { UI::menuText, 0xffb1aeb7 },
    };

    GlobalLNF look;
    auto scheme = look.getCurrentColourScheme();

    for (const auto& [entry, argb] : expected)
        EXPECT_EQ (scheme.getUIColour (entry).getARGB(), argb) << "scheme entry " << (int) entry;
}

// The ids are set after the scheme: where the scheme gave an id another colour (the list box's
// background is the scheme's widget background, the progress bar's fill its default fill), the
// id's own colour must win.
TEST (GlobalLNFColours, ColourIdsOverrideTheScheme)
{
    const std::pair<int, juce::uint32> expected[] = {
        { juce::ListBox::backgroundColourId, 0xff1e1d20 },
        { juce::ListBox::textColourId, 0xffb1aeb7 },
        { juce::ScrollBar::thumbColourId, 0xff323036 },
        { juce::AlertWindow::backgroundColourId, 0xff1e1d20 },
        { juce::ProgressBar::backgroundColourId, 0xff19181b },
        { juce::ProgressBar::foregroundColourId, 0xff5e17eb },
        { juce::Label::textColourId, 0xffb1aeb7 },
    };

    GlobalLNF look;

    for (const auto& [id, argb] : expected)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << "colour id " << juce::String::toHexString (id);
}
} // namespace
