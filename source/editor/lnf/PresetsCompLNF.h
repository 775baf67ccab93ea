#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The preset bar: its name label in upper-case Syne, and its two arrow buttons drawn as thin
    chevrons. A button whose title contains "prev" points left, any other right.
*/
class PresetsCompLNF : public GlobalLNF
{
public:
    /** The arrow (the button's background is nothing but the arrow). */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};
} // namespace velmora::lnf
