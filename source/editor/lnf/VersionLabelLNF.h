#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    The footbar's version label: the text in Geist Mono at 80 % of the text colour, left-aligned
    on one line, whatever the label's colours and enabled state.
*/
class VersionLabelLNF : public GlobalLNF
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};
} // namespace velmora::lnf
