#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    One-line knob captions: upper-case Syne Medium, centred, at full alpha even when disabled.
*/
class KnobLabelLNF : public GlobalLNF
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};
} // namespace velmora::lnf
