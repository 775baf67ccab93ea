#include "source/engine/PluginProcessor.h"
#include "support/OddParameterValues.h"
#include "support/PreparedProcessor.h"
#include "support/SampleFaults.h"
#include "validation/HostedEffect.h"
#include "validation/SavedEffectState.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::HostedEffect;
namespace HostedParameter = kelvane::test::HostedParameter;

constexpr int continuous = 0;

struct ExpectedParameter
{
    const char* id;
    const char* name;
    float defaultPlainValue;
    int steps; // the choices a host may step through, or continuous
};

// In the order a host lists them.
const ExpectedParameter expectedParameters[] = {
    { "dry_wet", "Dry/Wet", 0.5f, continuous },
    { "state_version_num", "State Version Number", 1.0f, continuous },
    { "warmth_saturator", "Warmth", 0.0f, continuous },
    { "crunch_saturator", "Crunch", 0.0f, continuous },
    { "grit_saturator", "Grit", 0.0f, continuous },
    { "output_gain", "Output Gain", 0.0f, continuous },
    { "saturation_type", "Saturation Type", 0.0f, 4 },
    { "auto_gain_type", "Sustain/Transient", 0.0f, 2 },
    { "auto_gain_smoothing", "Smoothing", 0.0f, 3 },
    { "harmonic_onOff", "HarmonicsOn", 0.0f, 2 },
    { "auto_gain_onOff", "On", 0.0f, 2 },
    { "dsp_band_0eq_band_freq", "Freq", 1000.0f, continuous },
    { "dsp_band_0eq_band_q", "Q", 0.71f, continuous },
    { "dsp_band_0eq_band_gain", "Gain", 0.0f, continuous },
    { "dsp_band_0eq_band_type", "Filter Type", 1.0f, 3 },
    { "dsp_band_0eq_band_on_off", "Bypass", 1.0f, 2 },
};

/** The VST3 parameter id that JUCE's wrapper derives from a parameter's string id. */
juce::String vst3ParameterId (const juce::String& id)
{
    return juce::String ((juce::int64) ((juce::uint32) id.hashCode() & 0x7fffffffu));
}

/** Normalised values spread over the range; a stepped parameter's steps. */
std::vector<float> probeValues (int steps)
{
    if (steps == continuous)
        return { 0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f };

    std::vector<float> values;
    for (int step = 0; step < steps; ++step)
        values.push_back ((float) step / (float) (steps - 1));
    return values;
}

class Vst3Parameters : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (effect.isLoaded()); }

    juce::RangedAudioParameter& referenceFor (const ExpectedParameter& expected)
    {
        for (auto* parameter : reference.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                ranged != nullptr && ranged->getParameterID() == expected.id)
                return *ranged;
        throw std::logic_error (std::string ("the effect has no parameter ") + expected.id);
    }

    HostedEffect effect;
    velmora::PluginProcessor reference; // the same code, in process, for the ranges and texts
};

TEST_F (Vst3Parameters, HostSeesEachParameterWithItsIdNameDefaultAndSteps)
{
    for (int index = 0; index < (int) std::size (expectedParameters); ++index)
    {
        const auto& expected = expectedParameters[index];
        SCOPED_TRACE (expected.id);
        const auto& hosted = effect.parameter (index);
        auto* hostedWithId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&hosted);
        ASSERT_NE (hostedWithId, nullptr);

        EXPECT_EQ (hostedWithId->getParameterID(), vst3ParameterId (expected.id));
        EXPECT_EQ (hosted.getName (128), expected.name);
        EXPECT_NEAR (hosted.getDefaultValue(), referenceFor (expected).convertTo0to1 (expected.defaultPlainValue),
                     1.0e-6f);
        EXPECT_TRUE (hosted.isAutomatable());

        if (expected.steps == continuous)
        {
            EXPECT_FALSE (hosted.isDiscrete());
        }
        else
        {
            EXPECT_TRUE (hosted.isDiscrete());
            EXPECT_EQ (hosted.getNumSteps(), expected.steps);
        }
    }
}

TEST_F (Vst3Parameters, TextsMatchTheEffectAndReadBackToTheSameValue)
{
    for (int index = 0; index < (int) std::size (expectedParameters); ++index)
    {
        const auto& expected = expectedParameters[index];
        const auto& hosted = effect.parameter (index);
        const auto& own = referenceFor (expected);

        for (const auto value : probeValues (expected.steps))
        {
            SCOPED_TRACE (juce::String (expected.id) + " at " + juce::String (value));
            const auto text = hosted.getText (value, 128);
            EXPECT_EQ (text, own.getText (value, 128));

            // Text typed into a host's field sets a value that shows the same text again; a
            // step's text selects exactly that step.
            const auto readBack = hosted.getValueForText (text);
            EXPECT_EQ (hosted.getText (readBack, 128), text);
            if (expected.steps != continuous)
            {
                EXPECT_FLOAT_EQ (readBack, value);
            }
        }
    }
}

namespace
{
    /** The plug-in's own values of its parameters, in their units, as its saved state holds them: the
        host keeps its own copy of what it last sent, which need not be what the plug-in took. */
    juce::NamedValueSet savedParameterValues (const HostedEffect& effect)
    {
        const auto document = kelvane::test::readEffectDocument (effect.saveState());
        juce::NamedValueSet values;
        const auto& pairs = document[2];
        for (int index = 0; index + 1 < pairs.size(); index += 2)
            values.set (pairs[index].toString(), pairs[index + 1]);
        return values;
    }

    /** Whether a saved value is a finite number (a switch's true or false counts as one) in the
        parameter's range. */
    bool isFiniteInRange (const juce::var& saved, const juce::RangedAudioParameter& parameter)
    {
        if (saved.isBool())
            return true;
        if (! (saved.isDouble() || saved.isInt()) || ! std::isfinite ((double) saved))
            return false;
        const auto& range = parameter.getNormalisableRange();
        return (double) saved >= (double) range.start && (double) saved <= (double) range.end;
    }
} // namespace

// Hosts hand on what a person types and what their automation holds. Text that stands for no
// value gave a NaN ("nan") or the range's start, and a NaN from the host stuck in the band's
// filters: the output stayed non-finite after the band's parameters were set back. Now such text
// and a NaN change nothing, and the output stays finite throughout. (The VST3 layer clamps an
// infinity to 0 or 1 before the plug-in sees it.)
TEST_F (Vst3Parameters, TextsAndValuesThatAreNoNumberLeaveEveryValueAndTheOutputFinite)
{
    effect.set (HostedParameter::harmonicsOn, 1.0f);
    effect.set (HostedParameter::saturationType, 1.0f / 3.0f);
    effect.set (HostedParameter::bandGain, 0.5f);
    const auto noise = kelvane::test::makeNoise (2, 4 * effect.getMaximumBlockSize(), 0.5f, 21);
    effect.process (noise);
    const auto before = savedParameterValues (effect);

    const auto setEveryParameterThroughTheHost = [&] (float value)
    {
        for (int index = 0; index < (int) std::size (expectedParameters); ++index)
        {
            effect.set (index, value);
            const auto faults = kelvane::test::findSampleFaults (effect.process (noise));
            EXPECT_FALSE (faults.any()) << expectedParameters[index].id << " set to " << value;
        }
    };
    const auto expectEveryValueFiniteInRange = [&] (bool unchanged)
    {
        const auto after = savedParameterValues (effect);
        for (const auto& expected : expectedParameters)
        {
            SCOPED_TRACE (expected.id);
            const auto& own = referenceFor (expected);
            const auto& value = after[expected.id];
            ASSERT_TRUE (isFiniteInRange (value, own)) << value.toString();

            // Taking back the value a text read as moves a skewed parameter by a float step at most.
            if (unchanged)
            {
                EXPECT_NEAR (own.convertTo0to1 ((float) value), own.convertTo0to1 ((float) before[expected.id]),
                             1.0e-5f);
            }
        }
    };

    for (int index = 0; index < (int) std::size (expectedParameters); ++index)
    {
        auto& hosted = effect.parameter (index);
        for (const auto* text : kelvane::test::oddParameterTexts)
        {
            SCOPED_TRACE (juce::String (expectedParameters[index].id) + " reading \"" + text + "\"");
            const auto read = hosted.getValueForText (text);
            EXPECT_NEAR (read, hosted.getValue(), 1.0e-5f);
            hosted.setValueNotifyingHost (read);
        }
    }
    setEveryParameterThroughTheHost (kelvane::test::nonFiniteParameterValues[0]);
    expectEveryValueFiniteInRange (true);

    for (const auto value : kelvane::test::nonFiniteParameterValues)
        setEveryParameterThroughTheHost (value);
    expectEveryValueFiniteInRange (false);

    // Back at their defaults through the host, the band's parameters leave nothing behind.
    for (int index = 0; index < (int) std::size (expectedParameters); ++index)
        effect.set (index, effect.parameter (index).getDefaultValue());
    EXPECT_FALSE (kelvane::test::findSampleFaults (effect.process (noise)).any());
}

// The processor offers no bypass parameter of its own: the wrapper adds one, and its id, name
// and default are what hosts have always seen from JUCE's VST3 wrapper.
TEST_F (Vst3Parameters, WrapperProvidesTheHostsBypassAfterTheEffectsParameters)
{
    ASSERT_EQ (effect.instance().getParameters().size(), HostedParameter::count);
    auto& bypass = effect.parameter (HostedParameter::hostBypass);
    ASSERT_EQ (effect.instance().getBypassParameter(), &bypass);

    auto* bypassWithId = dynamic_cast<juce::HostedAudioProcessorParameter*> (&bypass);
    ASSERT_NE (bypassWithId, nullptr);
    EXPECT_EQ (bypassWithId->getParameterID(), juce::String (0x62797073)) << "'byps'";
    EXPECT_EQ (bypass.getName (128), "Bypass");
    EXPECT_EQ (bypass.getDefaultValue(), 0.0f);
    EXPECT_EQ (bypass.getValue(), 0.0f);
    EXPECT_TRUE (bypass.isDiscrete());
    EXPECT_EQ (bypass.getNumSteps(), 2);
}
} // namespace
