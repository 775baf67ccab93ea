#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The editor's palette: every colour the editor draws with, by role.

    `juce::Colour` has no constexpr constructor in JUCE 7, so these are built during static
    initialisation; no other static initialiser may read them.
*/
namespace velmora::colours
{
/** Editor window, toolbar and plug-in loader background; table headers; menu background. */
inline const juce::Colour background { 0xff232226 };
/** Fill of buttons and bars; colour-scheme window, widget and menu background. */
inline const juce::Colour control { 0xff19181b };
/** List-box and alert-window background; colour-scheme outline. */
inline const juce::Colour list { 0xff1e1d20 };
/** Rounded outlines of buttons and 1-pixel edge lines. */
inline const juce::Colour border { 0xff0f0e10 };
/** 1-pixel separator lines. */
inline const juce::Colour separator { 0xff2d2b31 };
/** Scroll-bar thumb, knob value boxes and tracks, panel title rules. */
inline const juce::Colour raised { 0xff323036 };
/** Light end of the equaliser editor's background gradient. */
inline const juce::Colour shade { 0xff212024 };
/** Standard text colour. */
inline const juce::Colour text { 0xffb1aeb7 };
/** Title artwork and the output spectrum's line. */
inline const juce::Colour dim { 0xff7d7887 };
/** Light part of the title artwork. */
inline const juce::Colour bright { 0xffcbc9cf };
/** Accent violet: progress, curves, value arcs, text highlights. */
inline const juce::Colour accent { 0xff5e17eb };
/** Grid lines of the equaliser plot. */
inline const juce::Colour grid = juce::Colour (0xff7089b2).withAlpha ((juce::uint8) 0x33);
/** Drawn a second time over the plot's emphasised grid lines. */
inline const juce::Colour gridEmphasis = juce::Colour (0xff7089b2).withAlpha ((juce::uint8) 0x26);
/** Glow of the equaliser curve and of the knobs' value arcs. */
inline const juce::Colour glow = juce::Colour (0xff2400ff).withAlpha ((juce::uint8) 0xcc);

/** Stops of the saturation characters' gradients. */
inline const juce::Colour yellow { 0xffeecd2b };
inline const juce::Colour orange { 0xffef6825 };
inline const juce::Colour pink { 0xfffa2e94 };
inline const juce::Colour purple { 0xff8c2ced };
inline const juce::Colour blue { 0xff278aec };
inline const juce::Colour green { 0xff19eb82 };
} // namespace velmora::colours
