#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The button that opens the plug-in list: the button body, its text on the left and a chevron
    pointing right in a 20-pixel strip at the right.
*/
class ShowPluginListBtnLNF : public GlobalLNF
{
public:
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
} // namespace velmora::lnf
