#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The look of the popup menus that the equaliser's handles open: the window's background
    colour behind the items, and no tick on a ticked item.

    The component that opens menus with it owns it as a member, so the look outlives every menu
    that borrows it; destroying it dismisses the menus it still draws (see `GlobalLNF`).
*/
class MenuLNF : public GlobalLNF
{
public:
    /** Syne Regular at 0.8 of the button's height, at most 18. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    /** JUCE's V4 item, always drawn as not ticked. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
};
} // namespace velmora::lnf
