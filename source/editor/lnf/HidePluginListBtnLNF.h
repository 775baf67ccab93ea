#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The button that closes the plug-in list: the button body and a cross; the button's text is
    never drawn.
*/
class HidePluginListBtnLNF : public GlobalLNF
{
public:
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
} // namespace velmora::lnf
