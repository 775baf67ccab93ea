#pragma once

#include "kit/state/FiniteParameter.h"

namespace kit
{
/** An on/off switch, shown as "On"/"Off"; on when its value is at least 0.5 (get()). Typed text
    reads "on", "yes", "true" as on, "off", "no", "false" as off and a whole number as on unless
    it is 0; other text keeps the current state. */
class BoolParameter : public FiniteParameter
{
public:
    BoolParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue);

    /** Whether the switch is on; lock-free. */
    bool get() const noexcept { return getPlainValue() >= 0.5f; }
    operator bool() const noexcept { return get(); }

    /** Switches and tells the host, when the switch was the other way. */
    BoolParameter& operator= (bool on);

    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
    juce::String getText (float normalisedValue, int maximumLength) const override;

private:
    std::optional<float> readPlainValue (const juce::String& text) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolParameter)
};
} // namespace kit
