/*
 * Checks ParamHolder: however parameters are added, the walk gives floats first, then choices,
 * then switches, then nested holders in turn, with indices running on across them. A holder that
 * keeps its parameters deletes them in reverse member order. After addParametersTo, the processor
 * owns them and the holder deletes none. Also checks that StandardEQParameters builds one nested
 * holder per band, with prefixed ids and names, and reads back each band's current values.
 */
#include "kit/state/ParamHolder.h"
#include "kit/state/StandardEQParameters.h"
#include "tests/kit/state/MinimalProcessor.h"

#include <gtest/gtest.h>

namespace
{
// The ids of deleted parameters, in the order their destructors ran; each test that reads this
// list clears it first.
std::vector<juce::String> deletedIDs;

/** Records its id when deleted, so the tests see who deletes parameters, and in which order. */
template <typename Base>
struct Recording : Base
{
    using Base::Base;
    ~Recording() override { deletedIDs.push_back (this->paramID); }
};

using RecordingFloat = Recording<kit::FloatParameter>;
using RecordingChoice = Recording<kit::ChoiceParameter>;
using RecordingBool = Recording<kit::BoolParameter>;

juce::ParameterID makeID (const char* id)
{
    // Every id here gets version hint 100, which the EQ test also expects on its own parameters.
    return { id, 100 };
}

struct InnerHolder : kit::ParamHolder
{
    InnerHolder() { add (innerBool, innerFloat); }

    kit::OwnedParameter<RecordingBool> innerBool { makeID ("inner_bool"), "Inner Bool", true };
    kit::OwnedParameter<RecordingFloat> innerFloat { makeID ("inner_float"), "Inner Float",
                                                     juce::NormalisableRange<float> { 0.0f, 1.0f }, 0.5f };
};

/** Added in an order that mixes the types, to show the walk sorts them by list. */
struct OuterHolder : kit::ParamHolder
{
    OuterHolder() { add (firstBool, inner, firstFloat, choice, secondFloat); }

    kit::OwnedParameter<RecordingBool> firstBool { makeID ("first_bool"), "First Bool", false };
    InnerHolder inner;
    kit::OwnedParameter<RecordingFloat> firstFloat { makeID ("first_float"), "First Float",
                                                     juce::NormalisableRange<float> { 0.0f, 10.0f }, 1.0f };
    kit::OwnedParameter<RecordingChoice> choice { makeID ("choice"), "Choice", juce::StringArray { "A", "B" }, 1 };
    kit::OwnedParameter<RecordingFloat> secondFloat { makeID ("second_float"), "Second Float",
                                                      juce::NormalisableRange<float> { 0.0f, 10.0f }, 2.0f };
};

// Derived from OuterHolder: its floats in the order they were added, then its choice, then its
// switch, then the inner holder's float before its switch.
const std::vector<juce::String> expectedWalkOrder { "first_float", "second_float", "choice",
                                                    "first_bool",  "inner_float",  "inner_bool" };

std::vector<juce::String> idsOf (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::vector<juce::String> ids;
    for (auto* parameter : parameters)
        ids.push_back (dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID);
    return ids;
}

TEST (ParamHolder, WalksNumbersThenChoicesThenSwitchesThenNestedHolders)
{
    OuterHolder holder;
    std::vector<juce::String> ids;
    std::vector<size_t> indices;
    holder.doForAllParameters (
        [&] (juce::RangedAudioParameter& parameter, size_t index)
        {
            ids.push_back (parameter.paramID);
            indices.push_back (index);
        });

    EXPECT_EQ (ids, expectedWalkOrder);
    // Indices do not restart inside the nested holder, so six parameters give 0 to 5.
    EXPECT_EQ (indices, (std::vector<size_t> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (holder.count(), 6u);
}

TEST (ParamHolder, HolderNeverHandedOverDeletesItsParametersLastCreatedFirst)
{
    deletedIDs.clear();
    {
        OuterHolder holder;
    }
    // Members are destroyed in reverse declaration order: secondFloat, choice, firstFloat, then
    // inner (its innerFloat before its innerBool), then firstBool. Each owned parameter is deleted
    // along with its member.
    EXPECT_EQ (deletedIDs, (std::vector<juce::String> { "second_float", "choice", "first_float", "inner_float",
                                                        "inner_bool", "first_bool" }));
}

TEST (ParamHolder, ProcessorOwnsParametersOnceHandedOverInWalkOrder)
{
    deletedIDs.clear();
    auto processor = std::make_unique<kelvane::test::MinimalProcessor>();
    auto holder = std::make_unique<OuterHolder>();
    // A raw pointer is kept so the test can check that the processor still holds the same object
    // after the holder has gone.
    auto* firstFloat = holder->firstFloat.get();

    holder->addParametersTo (*processor);
    EXPECT_EQ (idsOf (processor->getParameters()), expectedWalkOrder);
    // After handing over, the holder's OwnedParameter no longer owns its parameter.
    EXPECT_FALSE (holder->firstFloat.ownsParameter());

    holder.reset();
    // Destroying the holder after the hand-over deletes no parameter.
    EXPECT_TRUE (deletedIDs.empty());
    EXPECT_EQ (processor->getParameters()[0], firstFloat);

    processor.reset();
    // Only the processor's destruction deletes the parameters, and all six of them.
    EXPECT_EQ (deletedIDs.size(), expectedWalkOrder.size());
}

// Going by the checks below: a band index, an id prefix, the name prefix "Low ", version hint 100,
// types "Shelf"/"Bell" defaulting to 1, 1000 Hz within 20 to 20000, Q 0.71 within 0.1 to 18, and a
// gain range of -12 to 12.
kit::EQ::EQParameterSettings makeBand (int index, const char* prefix)
{
    return { index, prefix,          "Low ",           100, { "Shelf", "Bell" }, 1, 1000.0f, { 20.0f, 20000.0f },
             0.71f, { 0.1f, 18.0f }, { -12.0f, 12.0f } };
}

TEST (StandardEQParameters, BuildsOneNestedHolderPerBandWithPrefixedIDsAndNames)
{
    kit::EQ::StandardEQParameters<2> eq ({ makeBand (0, "band_0"), makeBand (1, "band_1") });

    std::vector<juce::String> ids, names;
    eq.doForAllParameters (
        [&] (juce::RangedAudioParameter& parameter, size_t)
        {
            ids.push_back (parameter.paramID);
            names.push_back (parameter.name);
            EXPECT_EQ (parameter.getVersionHint(), 100);
        });

    // The prefix is joined straight onto "eq_band_…" with no separator; within a band the order is
    // freq, q, gain, type, on/off, the same floats-then-choice-then-switch walk.
    EXPECT_EQ (ids, (std::vector<juce::String> { "band_0eq_band_freq", "band_0eq_band_q", "band_0eq_band_gain",
                                                 "band_0eq_band_type", "band_0eq_band_on_off", "band_1eq_band_freq",
                                                 "band_1eq_band_q", "band_1eq_band_gain", "band_1eq_band_type",
                                                 "band_1eq_band_on_off" }));
    // The on/off parameter is named "Bypass", even though its value reads as bandOnOff.
    EXPECT_EQ (std::vector<juce::String> (names.begin(), names.begin() + 5),
               (std::vector<juce::String> { "Low Freq", "Low Q", "Low Gain", "Low Filter Type", "Low Bypass" }));
}

TEST (StandardEQParameters, ReadsEveryBandsCurrentValues)
{
    kit::EQ::StandardEQParameters<2> eq ({ makeBand (0, "band_0"), makeBand (1, "band_1") });
    const auto& band = eq.eqParams[1];
    // Band 1 is set through convertTo0to1, since setValueNotifyingHost takes a normalised value.
    band.freqParam->setValueNotifyingHost (band.freqParam->convertTo0to1 (440.0f));
    band.qParam->setValueNotifyingHost (band.qParam->convertTo0to1 (2.0f));
    band.gainParam->setValueNotifyingHost (band.gainParam->convertTo0to1 (-6.0f));
    band.typeParam->setValueNotifyingHost (band.typeParam->convertTo0to1 (0.0f));
    band.onOffParam->setValueNotifyingHost (0.0f);

    const auto values = eq.getEQParameters();

    // Band 0 is left untouched, so it reports makeBand's defaults.
    EXPECT_FLOAT_EQ (values[0].bandFreqHz, 1000.0f);
    EXPECT_FLOAT_EQ (values[0].bandQ, 0.71f);
    EXPECT_EQ (values[0].bandType, 1);
    EXPECT_TRUE (values[0].bandOnOff);
    // The tolerances cover rounding on the way through the normalised range.
    EXPECT_NEAR (values[1].bandFreqHz, 440.0f, 1.0e-3f);
    EXPECT_NEAR (values[1].bandQ, 2.0f, 1.0e-5f);
    EXPECT_NEAR (values[1].bandGainDB, -6.0f, 1.0e-5f);
    EXPECT_EQ (values[1].bandType, 0);
    EXPECT_FALSE (values[1].bandOnOff);
}
} // namespace
