/*
 * Checks the processor's parameter list and the state's fixed tables against expected data. The
 * first test walks the processor's parameters by index against parameterTable, so it checks order
 * as well as each parameter's id, name, class, range ends and starting value. The others check the
 * EQ ranges' skews, the choice lists and the three non-parameter values with their names and
 * defaults.
 */
#include "source/engine/state/PluginNonParameterState.h"
#include "source/engine/state/PluginState.h"
#include "support/StateProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

namespace
{
using kelvane::test::StateProcessor;
using velmora::PluginParameterState;

// Parameter categories that isOfKind can tell apart, one per parameter class used by the table.
enum class Kind
{
    plain,
    percent,
    gain,
    frequency,
    choice,
    onOff
};

// Only plain uses an exact typeid match, so an object of any class derived from
// kit::FloatParameter is not plain; the other kinds use dynamic_cast, which also accepts derived
// classes.
bool isOfKind (juce::RangedAudioParameter& parameter, Kind kind)
{
    switch (kind)
    {
    case Kind::plain:
        return typeid (parameter) == typeid (kit::FloatParameter);
    case Kind::percent:
        return dynamic_cast<kit::PercentParameter*> (&parameter) != nullptr;
    case Kind::gain:
        return dynamic_cast<kit::GainDBParameter*> (&parameter) != nullptr;
    case Kind::frequency:
        return dynamic_cast<kit::FreqHzParameter*> (&parameter) != nullptr;
    case Kind::choice:
        return dynamic_cast<kit::ChoiceParameter*> (&parameter) != nullptr;
    case Kind::onOff:
        return dynamic_cast<kit::BoolParameter*> (&parameter) != nullptr;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

// One expected parameter; start and end are the plain range ends.
struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    float start;
    float end;
    float defaultValue; // plain; the index for a choice, 0/1 for a switch
};

// The host order, which is also the saved order.
const ParameterRow parameterTable[] {
    { "dry_wet", "Dry/Wet", Kind::percent, 0.0f, 1.0f, 0.5f },
    { "state_version_num", "State Version Number", Kind::plain, 1.0f, 100.0f, 1.0f },
    { "warmth_saturator", "Warmth", Kind::gain, -6.0f, 30.0f, 0.0f },
    { "crunch_saturator", "Crunch", Kind::gain, -6.0f, 30.0f, 0.0f },
    { "grit_saturator", "Grit", Kind::gain, -6.0f, 15.0f, 0.0f },
    { "output_gain", "Output Gain", Kind::gain, -30.0f, 30.0f, 0.0f },
    { "saturation_type", "Saturation Type", Kind::choice, 0.0f, 3.0f, 0.0f },
    { "auto_gain_type", "Sustain/Transient", Kind::choice, 0.0f, 1.0f, 0.0f },
    { "auto_gain_smoothing", "Smoothing", Kind::choice, 0.0f, 2.0f, 0.0f },
    { "harmonic_onOff", "HarmonicsOn", Kind::onOff, 0.0f, 1.0f, 0.0f },
    { "auto_gain_onOff", "On", Kind::onOff, 0.0f, 1.0f, 0.0f },
    { "dsp_band_0eq_band_freq", "Freq", Kind::frequency, 20.0f, 20000.0f, 1000.0f },
    { "dsp_band_0eq_band_q", "Q", Kind::plain, 0.1f, 18.0f, 0.71f },
    { "dsp_band_0eq_band_gain", "Gain", Kind::gain, 0.0f, 12.0f, 0.0f },
    { "dsp_band_0eq_band_type", "Filter Type", Kind::choice, 0.0f, 2.0f, 1.0f },
    { "dsp_band_0eq_band_on_off", "Bypass", Kind::onOff, 0.0f, 1.0f, 1.0f },
};

// ASSERT_EQ on the count stops the test before the loop could index past the table if the
// processor has more parameters.
TEST (PluginParameterState, ProcessorListsTheSixteenParametersInHostOrder)
{
    StateProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), (int) std::size (parameterTable));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.id);
        // Reference dynamic_cast throws std::bad_cast if an entry is not a RangedAudioParameter.
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*parameters[i]);

        EXPECT_EQ (parameter.paramID, row.id);
        EXPECT_EQ (parameter.name, row.name);
        EXPECT_EQ (parameter.getVersionHint(), 100);
        EXPECT_TRUE (isOfKind (parameter, row.kind));
        EXPECT_FLOAT_EQ (parameter.getNormalisableRange().start, row.start);
        EXPECT_FLOAT_EQ (parameter.getNormalisableRange().end, row.end);
        // Float parameters report their plain value directly; choices and switches go through
        // convertFrom0to1, which gives the index or 0/1. EXPECT_EQ compares exactly, so each
        // default must be reached with no rounding.
        const auto* numeric = dynamic_cast<kit::FloatParameter*> (&parameter);
        EXPECT_EQ (numeric != nullptr ? numeric->getCurrentValue() : parameter.convertFrom0to1 (parameter.getValue()),
                   row.defaultValue);
        // A fresh parameter still sits at its default normalised value.
        EXPECT_FLOAT_EQ (parameter.getDefaultValue(), parameter.getValue());
    }
}

// Each skew puts the given centre at normalised 0.5, using skew = log(0.5) / log((centre - start)
// / (end - start)). For frequency, (2000 - 20) / 19980 ≈ 0.0991, log ≈ -2.312, skew ≈ 0.29985. The
// gain centre 6 is already the midpoint of 0 to 12, so its skew is 1.
TEST (PluginParameterState, BandRangesPutTheirCentresAtHalfway)
{
    const struct
    {
        const char* name;
        const juce::NormalisableRange<float>& range;
        float centre;
        float skew;
    } ranges[] {
        { "frequency", PluginParameterState::eqFreqRange, 2000.0f, 0.29985f },
        { "Q", PluginParameterState::eqQRange, 0.70710677f, 0.20484f },
        { "gain", PluginParameterState::eqGainRange, 6.0f, 1.0f },
    };

    for (const auto& row : ranges)
    {
        SCOPED_TRACE (row.name);
        EXPECT_NEAR (row.range.skew, row.skew, 5.0e-6f);
        // An interval of 0 means values are continuous, with no snapping to steps.
        EXPECT_EQ (row.range.interval, 0.0f);
        EXPECT_NEAR (row.range.convertTo0to1 (row.centre), 0.5f, 1.0e-6f);
    }

    // Exact equality, so eqQRange.skew must come from the same float expression, not from a
    // rounded decimal.
    EXPECT_EQ (PluginParameterState::eqQRange.skew,
               std::log (0.5f) / std::log ((1.0f / std::sqrt (2.0f) - 0.1f) / (18.0f - 0.1f)))
        << "the centre is 1/sqrt(2) as a float, not 0.7071";
}

// Saved choices are indices, so each list's order fixes what a stored index means.
TEST (PluginParameterState, ChoiceListsHoldTheirEntriesByIndex)
{
    EXPECT_EQ (PluginParameterState::filterTypeChoices, juce::StringArray ("Low-Shelf", "Bell", "High-Shelf"));
    EXPECT_EQ (PluginParameterState::saturationTypeChoices, juce::StringArray ("None", "Warmth", "Crunch", "Grit"));
    EXPECT_EQ (PluginParameterState::autoGainTypeChoices, juce::StringArray ("Sustain", "Transient"));
    EXPECT_EQ (PluginParameterState::autoGainSmoothingChoices, juce::StringArray ("Fast", "Medium", "Low"));

    PluginParameterState parameters;
    // The constructed parameters must carry the same lists as the static ones.
    EXPECT_EQ (parameters.saturationType->choices, PluginParameterState::saturationTypeChoices);
    EXPECT_EQ (parameters.eqParams.eqParams[0].typeParam->choices, PluginParameterState::filterTypeChoices);
}

// The order of getValues and the names are those used in the saved value list; the bounds default
// to 1500 by 780 and both strings start empty.
TEST (PluginNonParameterState, ListsItsThreeValuesWithTheirDefaults)
{
    velmora::PluginNonParameterState values;
    const auto& list = values.getValues();

    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0], &values.editorBounds);
    EXPECT_EQ (list[1], &values.hostedPluginState);
    EXPECT_EQ (list[2], &values.hostedPluginIdentifier);
    EXPECT_EQ (values.editorBounds.getName(), "editor_bounds");
    EXPECT_EQ (values.hostedPluginState.getName(), "filterState");
    EXPECT_EQ (values.hostedPluginIdentifier.getName(), "file_or_identifier");
    EXPECT_EQ (values.editorBounds.get(), juce::Point<int> (1500, 780));
    EXPECT_TRUE (values.hostedPluginState.get().isEmpty());
    EXPECT_TRUE (values.hostedPluginIdentifier.get().isEmpty());
}
} // namespace
