#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velmora
{
/**
    Where the editor window puts its children for a window size: the toolbar on top, the
    footbar at the bottom, the panel row above the footbar, the equaliser editor between, and
    the plug-in loader over the right 400 pixels above the panel row while the list is shown.
    A child that does not fit gets a height (or width) of 0.
*/
struct EditorLayout
{
    static EditorLayout compute (int width, int height, bool pluginListShown);

    static constexpr int loaderWidth = 400;
    static constexpr int toolbarHeight = 50;
    static constexpr int footbarHeight = 25;
    static constexpr int panelRowHeight = 200;
    /** The rule along the top of the panel row lies this far above the window's bottom edge. */
    static constexpr int ruleDistanceFromBottom = 225;

    juce::Rectangle<int> toolbar, footbar, eqEditor, paramFocus, paramHarmonics, paramMix, pluginLoader;
};
} // namespace velmora
