#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    Knob captions broken at every blank ("Automatic Gain" reads AUTOMATIC above GAIN): upper-case
    Syne Medium, centred, at most two lines, dimmed when disabled.
*/
class KnobLabel2LinesLNF : public GlobalLNF
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};
} // namespace velmora::lnf
