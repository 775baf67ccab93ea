/*
 * Keeps a parameter's value as an atomic plain float and converts between it and the host's
 * normalised 0..1 through the range on every access. Non-finite normalised values are dropped.
 * Typed text goes through the derived class's readPlainValue, and the current value is kept when
 * that gives nothing or a non-finite number.
 */
#include "kit/state/FiniteParameter.h"

#include <cmath>

namespace kit
{
FiniteParameter::FiniteParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                  const juce::NormalisableRange<float>& valueRange, float defaultPlainValue)
    : juce::RangedAudioParameter (parameterID, parameterName)
    , range (valueRange)
    , plainValue (defaultPlainValue)
    , defaultPlain (defaultPlainValue)
{
    // Ensures that reads and writes from the audio thread never take a lock.
    static_assert (std::atomic<float>::is_always_lock_free);
}

float FiniteParameter::getValue() const
{
    return convertTo0to1 (getPlainValue());
}

void FiniteParameter::setValue (float newValue)
{
    // NaN or an infinity from a host leaves the stored value as it was.
    if (! std::isfinite (newValue))
        return;

    // Relaxed order is enough because no other data is published along with this value.
    plainValue.store (convertFrom0to1 (newValue), std::memory_order_relaxed);
}

float FiniteParameter::getDefaultValue() const
{
    return convertTo0to1 (defaultPlain);
}

std::optional<float> FiniteParameter::readNumber (const juce::String& text)
{
    // Only text that starts with digits (after a sign) is a number: juce::String would read other
    // text as 0, and "nan" or "inf" as what they spell.
    const auto trimmed = text.trim();
    // Examples: " -3.5" becomes "3.5" and "-.5" becomes "5", so both are accepted; "abc", "nan"
    // and "" have no digit first and give none.
    const auto magnitude =
        trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;
    const auto digits = magnitude.startsWithChar ('.') ? magnitude.substring (1) : magnitude;
    if (! juce::CharacterFunctions::isDigit (digits[0]))
        return std::nullopt;

    // Reads the whole trimmed text with its sign; trailing text such as " dB" or "k" is ignored,
    // so "2.5k" gives 2.5.
    const auto number = trimmed.getFloatValue();
    return std::isfinite (number) ? std::optional<float> (number) : std::nullopt;
}

float FiniteParameter::getValueForText (const juce::String& text) const
{
    const auto plain = readPlainValue (text);
    return plain.has_value() && std::isfinite (*plain) ? convertTo0to1 (*plain) : getValue();
}
} // namespace kit
