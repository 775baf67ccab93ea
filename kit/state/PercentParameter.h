#pragma once

#include "kit/state/FloatParameter.h"

namespace kit
{
/** A proportion from 0 to 1, shown as a whole percentage ("50%"); typed text is read as percent. */
class PercentParameter : public FloatParameter
{
public:
    PercentParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                      float defaultValue = 0.5f);

    static juce::String toPercentText (float proportion);
    static std::optional<float> fromPercentText (const juce::String& text);
};
} // namespace kit
