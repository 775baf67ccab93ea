#pragma once

#include "kit/state/FiniteParameter.h"

namespace kit
{
/** A choice among named entries; shown and typed as the entry's name, read by index (getIndex). A
    name that is not one of the entries keeps the current choice. */
class ChoiceParameter : public FiniteParameter
{
public:
    ChoiceParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                     const juce::StringArray& choiceNames, int defaultIndex);

    /** The chosen entry's index; lock-free. */
    int getIndex() const noexcept { return juce::roundToInt (getPlainValue()); }
    operator int() const noexcept { return getIndex(); }

    juce::String getCurrentChoiceName() const { return choices[getIndex()]; }

    /** Chooses the entry and tells the host, when another one was chosen. */
    ChoiceParameter& operator= (int newIndex);

    int getNumSteps() const override { return choices.size(); }
    bool isDiscrete() const override { return true; }
    juce::String getText (float normalisedValue, int maximumLength) const override;

    const juce::StringArray choices;

private:
    std::optional<float> readPlainValue (const juce::String& text) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceParameter)
};
} // namespace kit
