/*
 * Checks the text form of each parameter type. getText shows percent, signed dB with two decimals,
 * Hz below 1 kHz or kHz with two decimals, plain numbers with two decimals, choice names and
 * On/Off. getValueForText reads typed text back, shown text reads back to itself, and a maximum
 * length cuts the text. Text that stands for no value keeps the current normalised value, and
 * numbers past the range read as 0 or 1. Host values that are not finite are ignored, while finite
 * ones are clamped to 0..1.
 */
#include "kit/state/BoolParameter.h"
#include "kit/state/ChoiceParameter.h"
#include "kit/state/FloatParameter.h"
#include "kit/state/FreqHzParameter.h"
#include "kit/state/GainDBParameter.h"
#include "kit/state/PercentParameter.h"
#include "support/OddParameterValues.h"

#include <gtest/gtest.h>

namespace
{
using ParameterFactory = std::function<std::unique_ptr<juce::RangedAudioParameter>()>;

// Each factory makes a fresh parameter at its default, so no row sees another row's changes.
const ParameterFactory percent = [] {
    return std::make_unique<kit::PercentParameter> (juce::ParameterID { "p", 100 }, "P");
};
const ParameterFactory gain = []
{
    return std::make_unique<kit::GainDBParameter> (juce::ParameterID { "g", 100 }, "G",
                                                   juce::NormalisableRange<float> { -30.0f, 30.0f }, 0.0f);
};
const ParameterFactory frequency = []
{
    juce::NormalisableRange<float> range { 20.0f, 20000.0f };
    // The skew puts 2000 Hz at the middle of the normalised range.
    range.setSkewForCentre (2000.0f);
    return std::make_unique<kit::FreqHzParameter> (juce::ParameterID { "f", 100 }, "F", range, 1000.0f);
};
const ParameterFactory plain = []
{
    return std::make_unique<kit::FloatParameter> (juce::ParameterID { "n", 100 }, "N",
                                                  juce::NormalisableRange<float> { 0.1f, 100.0f }, 1.0f);
};
const ParameterFactory choice = []
{
    return std::make_unique<kit::ChoiceParameter> (juce::ParameterID { "c", 100 }, "C",
                                                   juce::StringArray { "None", "Warmth", "Crunch", "Grit" }, 0);
};
const ParameterFactory onOff = [] {
    return std::make_unique<kit::BoolParameter> (juce::ParameterID { "b", 100 }, "B", false);
};

/** A plain value (choice index, 0/1 for a switch), the text shown for it, a text a user might
    type and the plain value that text gives. */
struct TextCase
{
    const char* name;
    // A reference to one of the factories above; they live for the whole program, so it never
    // dangles.
    const ParameterFactory& makeParameter;
    float value;
    const char* shownText;
    const char* typedText;
    float typedValue;
};

// The 999.7 row shows rounding is done before the unit is chosen, so it reads "1.00 kHz" and not
// "1000 Hz"; a -0.001 dB value rounds to "0.00 dB" with no minus sign; "k" and "KHZ" are read
// without regard to case.
const TextCase textCases[] {
    { "percent half", percent, 0.5f, "50%", "50%", 0.5f },
    { "percent quarter typed without sign", percent, 0.25f, "25%", "25", 0.25f },
    { "percent full", percent, 1.0f, "100%", " 100 % ", 1.0f },
    { "gain boost", gain, 6.0f, "+6.00 dB", "+6.00 dB", 6.0f },
    { "gain cut", gain, -3.0f, "-3.00 dB", "-3.5 dB", -3.5f },
    { "gain unity", gain, 0.0f, "0.00 dB", "0", 0.0f },
    { "gain near zero shows no sign", gain, -0.001f, "0.00 dB", "0.00 dB", 0.0f },
    { "frequency below 1 kHz", frequency, 250.0f, "250 Hz", "250 Hz", 250.0f },
    { "frequency at 1 kHz", frequency, 1000.0f, "1.00 kHz", "1.00 kHz", 1000.0f },
    { "frequency rounding to 1 kHz, typed with k", frequency, 999.7f, "1.00 kHz", "2.5k", 2500.0f },
    { "frequency high", frequency, 12500.0f, "12.50 kHz", "12.5 KHZ", 12500.0f },
    { "plain two decimals", plain, 7.0f, "7.00", "7.00", 7.0f },
    { "plain fraction", plain, 0.71f, "0.71", "42.5", 42.5f },
    { "choice by name", choice, 2.0f, "Crunch", "Grit", 3.0f },
    { "switch on", onOff, 1.0f, "On", "On", 1.0f },
    { "switch off", onOff, 0.0f, "Off", "off", 0.0f },
};

TEST (ParameterText, ShowsAndReadsEachTypesTextForm)
{
    for (const auto& row : textCases)
    {
        SCOPED_TRACE (row.name);
        const auto parameter = row.makeParameter();

        // The plain value is converted to normalised first, because getText takes a normalised
        // value; a maximum length of 0 leaves the text whole.
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (row.value), 0), juce::String (row.shownText));

        const auto readBack = parameter->convertFrom0to1 (parameter->getValueForText (row.typedText));
        // The tolerance is relative above 1: for 2500 Hz it allows 2.5, and for 0.25 it allows
        // 0.001.
        EXPECT_NEAR (readBack, row.typedValue, 1.0e-3f * std::max (1.0f, std::abs (row.typedValue)));
    }
}

TEST (ParameterText, ShownTextReadsBackToTheShownValue)
{
    for (const auto& row : textCases)
    {
        SCOPED_TRACE (row.name);
        const auto parameter = row.makeParameter();
        const auto shown = parameter->getText (parameter->convertTo0to1 (row.value), 0);
        const auto again = parameter->getText (parameter->getValueForText (shown), 0);

        EXPECT_EQ (again, shown);
    }
}

TEST (ParameterText, MaximumLengthCutsTheText)
{
    const auto parameter = gain();
    // +6 dB shows as "+6.00 dB", and a maximum length of 3 keeps "+6.".
    EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (6.0f), 3), "+6.");
}
} // namespace

namespace
{
// The six factories, so the tests below cover every parameter type.
const ParameterFactory* const everyParameterType[] = { &percent, &gain, &frequency, &plain, &choice, &onOff };

/** A parameter of every type at a value away from its default and its range's ends. */
std::unique_ptr<juce::RangedAudioParameter> makeParameterAwayFromDefault (const ParameterFactory& makeParameter)
{
    auto parameter = makeParameter();
    // A default below 0.5 gets 0.67 and any other gets 0.33, so the value always differs from the
    // default and stays off both range ends.
    parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 0.67f : 0.33f);
    return parameter;
}
} // namespace

// "nan" read as a number gave every float parameter a NaN (the band's filters then kept it), and
// other text that is no number gave 0, the range's start; an unknown name chose the first entry.
TEST (ParameterText, TextThatStandsForNoValueKeepsTheCurrentValue)
{
    for (const auto* makeParameter : everyParameterType)
    {
        const auto parameter = makeParameterAwayFromDefault (*makeParameter);
        const auto current = parameter->getValue();
        for (const auto* text : kelvane::test::oddParameterTexts)
        {
            SCOPED_TRACE (parameter->getParameterID() + " reading \"" + text + "\"");
            // The result is the parameter's current normalised value, not a parsed number, the
            // range's start or the first choice.
            EXPECT_EQ (parameter->getValueForText (text), current);
        }
    }
}

TEST (ParameterText, NumbersOutsideTheRangeReadAsItsEnds)
{
    for (const auto* makeParameter : { &percent, &gain, &frequency, &plain })
    {
        const auto parameter = (*makeParameter)();
        SCOPED_TRACE (parameter->getParameterID());
        // Only the four numeric types are checked here, since choices and switches have no numeric
        // range to pass.
        EXPECT_EQ (parameter->getValueForText ("-1e30"), 0.0f);
        EXPECT_EQ (parameter->getValueForText ("1e30"), 1.0f);
    }
}

// A host that hands on what it was given: a value that is no finite number is not taken, and a
// finite one outside 0..1 is clamped.
TEST (ParameterValue, HostValuesThatAreNoFiniteNumberAreNotTaken)
{
    for (const auto* makeParameter : everyParameterType)
    {
        const auto parameter = makeParameterAwayFromDefault (*makeParameter);
        SCOPED_TRACE (parameter->getParameterID());
        const auto current = parameter->getValue();
        for (const auto value : kelvane::test::nonFiniteParameterValues)
        {
            parameter->setValueNotifyingHost (value);
            // A non-finite value leaves the stored normalised value exactly as it was.
            EXPECT_EQ (parameter->getValue(), current) << value;
        }

        parameter->setValueNotifyingHost (1.5f);
        // 1.5 is clamped to 1 and -0.5 to 0.
        EXPECT_EQ (parameter->getValue(), 1.0f);
        parameter->setValueNotifyingHost (-0.5f);
        EXPECT_EQ (parameter->getValue(), 0.0f);
    }
}
