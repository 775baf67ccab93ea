#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The three stacked filter-type toggle buttons. The component id picks the shape and the icon:
    "top" rounds the top corners and shows the low shelf, "bottom" rounds the bottom corners and
    shows the high shelf, anything else is square and shows the bell. Touching buttons share one
    outline; the icon is lit only while the button is on and enabled.
*/
class FilterTypeBtnsLNF : public GlobalLNF
{
public:
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
};
} // namespace velmora::lnf
