/*
 * Stores a choice as its whole-number index, from 0 to one less than the number of names, in the
 * base class's plain value, spread evenly over the host's normalised 0..1. Setting the value,
 * showing it as text and reading it from text all go through the names array.
 */
#include "kit/state/ChoiceParameter.h"

namespace kit
{
namespace
{
    /** Whole indices from 0 to the last entry, spread evenly over 0..1. */
    juce::NormalisableRange<float> makeIndexRange (int numChoices)
    {
        // The three functions replace JUCE's own mapping: normalised p becomes p·end, and an index
        // becomes index/end, both clamped. The snap function rounds to a whole index. For example,
        // with 4 choices end is 3, so 0.4 maps to 1.2, and getIndex reads that as 1.
        juce::NormalisableRange<float> range {
            0.0f, (float) numChoices - 1.0f,
            [] (float, float end, float proportion) { return juce::jlimit (0.0f, end, proportion * end); },
            [] (float, float end, float index) { return juce::jlimit (0.0f, 1.0f, index / end); },
            [] (float start, float end, float index)
            { return (float) juce::roundToInt (juce::jlimit (start, end, index)); }
        };
        // Marks the range as stepping by whole indices for code that reads its interval.
        range.interval = 1.0f;
        return range;
    }
} // namespace

ChoiceParameter::ChoiceParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                  const juce::StringArray& choiceNames, int defaultIndex)
    : FiniteParameter (parameterID, parameterName, makeIndexRange (choiceNames.size()), (float) defaultIndex)
    , choices (choiceNames)
{
    // The index mapping divides by end, which is 0 when there is only one entry.
    jassert (choices.size() > 1);
}

ChoiceParameter& ChoiceParameter::operator= (int newIndex)
{
    // Compares rounded indices, so assigning the index already chosen sends nothing to the host.
    if (getIndex() != newIndex)
        setValueNotifyingHost (convertTo0to1 ((float) newIndex));
    return *this;
}

juce::String ChoiceParameter::getText (float normalisedValue, int) const
{
    // The plain value is cut to a whole index; StringArray's operator[] gives an empty string for
    // an index outside the array.
    return choices[(int) convertFrom0to1 (normalisedValue)];
}

std::optional<float> ChoiceParameter::readPlainValue (const juce::String& text) const
{
    const auto index = choices.indexOf (text);
    // The match is exact and case-sensitive; no match gives none, so getValueForText keeps the
    // current choice.
    return index >= 0 ? std::optional<float> ((float) index) : std::nullopt;
}
} // namespace kit
