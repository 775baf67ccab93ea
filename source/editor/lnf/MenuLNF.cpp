/*
 * Overrides the font, backdrop and item drawing that GlobalLNF would give the equaliser's popup
 * menus.
 */
#include "source/editor/lnf/MenuLNF.h"

#include "source/editor/lnf/Colours.h"

namespace velmora::lnf
{
juce::Font MenuLNF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 30-pixel button gets min(24, 18) = 18; a 20-pixel one gets 16.
    return getFonts().syneRegular.withHeight (juce::jmin ((float) buttonHeight * 0.8f, 18.0f));
}

void MenuLNF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // The width and height go unused: the fill covers the whole context.
    g.fillAll (colours::background);
}

void MenuLNF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                 bool isHighlighted, bool, bool hasSubMenu, const juce::String& text,
                                 const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                 const juce::Colour* textColour)
{
    // False replaces isTicked; every other argument passes through.
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, false, hasSubMenu, text,
                                             shortcutKeyText, icon, textColour);
}
} // namespace velmora::lnf
