#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The automatic gain's on/off switch: a vertical two-position switch with OFF above ON and a
    thumb behind the word that holds.
*/
class AutomaticGainBtnLNF : public GlobalLNF
{
public:
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
} // namespace velmora::lnf
