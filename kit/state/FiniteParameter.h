#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>

namespace kit
{
/**
    A parameter whose value is always a finite number in its range: the common base of the float,
    choice and on/off parameters.

    Hosts hand parameters whatever they hold: a normalised value that is no finite number (NaN, an
    infinity) is not taken, and text that reads as no value keeps the current value, so nothing
    downstream (a filter's state, an index into a table) ever meets one. Normalised values outside
    0..1 and plain values outside the range are clamped.

    The plain value is an atomic: any thread may read it without a lock.
*/
class FiniteParameter : public juce::RangedAudioParameter
{
public:
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    float getValue() const override;

    /** Takes a finite normalised value (clamped to 0..1); keeps the current value otherwise. */
    void setValue (float newValue) override;

    float getDefaultValue() const override;

    /** The plain (not normalised) default; getDefaultValue() is the normalised one hosts expect. */
    float getDefaultPlainValue() const noexcept { return defaultPlain; }

    /** The normalised value the text stands for; the current value for text that stands for none. */
    float getValueForText (const juce::String& text) const override;

    /** The finite number the text starts with (after blanks and a sign), or none. */
    static std::optional<float> readNumber (const juce::String& text);

protected:
    FiniteParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                     const juce::NormalisableRange<float>& valueRange, float defaultPlainValue);

    /** The plain value, for the derived types' readers; lock-free. */
    float getPlainValue() const noexcept { return plainValue.load (std::memory_order_relaxed); }

    /** The plain value the text stands for, or none (text holding no number, an unknown name). */
    virtual std::optional<float> readPlainValue (const juce::String& text) const = 0;

private:
    const juce::NormalisableRange<float> range;
    std::atomic<float> plainValue;
    const float defaultPlain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteParameter)
};
} // namespace kit
