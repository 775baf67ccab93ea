#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    Small toggling power buttons: a one-pixel line along the right edge and a power symbol, violet
    with a light inner line while on, in the text colour while off, at half alpha when disabled.
*/
class PowerBtnsLNF : public GlobalLNF
{
public:
    /** The edge line only. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** The power symbol; no text. */
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
} // namespace velmora::lnf
