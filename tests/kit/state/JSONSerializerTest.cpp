/*
 * Checks the JSON state document: a three-element array holding the version, a flat list of value
 * id/value pairs, and a flat list of parameter id/value pairs in walk order. Tests cover how
 * values are written, a byte-exact round trip, and the pair rules a load follows. Under those
 * rules a list with at least one matching pair resets whatever it does not name, and a list with
 * none, or of odd length, changes nothing. A save given a pending load writes the state that load
 * will leave.
 */
#include "kit/state/JSONSerializer.h"
#include "support/ParameterValues.h"
#include "tests/kit/state/SmallState.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::setPlainValue;
using kelvane::test::SmallParameters;
using kelvane::test::SmallValues;

// Bundles one test parameter set with one value set, so each test can change, save and load both
// together.
struct SmallState
{
    SmallParameters parameters;
    SmallValues values;

    /** Everything away from its default. */
    void change()
    {
        setPlainValue (*parameters.gain, 2.5f);
        setPlainValue (*parameters.mode, 2.0f);
        setPlainValue (*parameters.enabled, 1.0f);
        values.label.set ("changed");
        values.visible.set (false);
    }

    nlohmann::json toJSON() const { return kit::JSONSerializer::toJSON (parameters, values); }

    std::optional<kit::Version> load (const nlohmann::json& document)
    {
        return kit::JSONSerializer::fromJSON (document, parameters, values);
    }
};

TEST (JSONSerializer, WritesTheVersionTheValuesInListOrderAndTheParametersInWalkOrderWithTheirJSONTypes)
{
    SmallState state;
    state.change();

    // Values come first, then parameters: the choice "mode" is written as the integer 2 and the
    // switch "enabled" as the boolean true, while the float "gain" stays 2.5.
    EXPECT_EQ (state.toJSON(), nlohmann::json::parse (R"([")" JucePlugin_VersionString R"(",
                                                          ["label", "changed", "visible", false],
                                                          ["gain", 2.5, "mode", 2, "enabled", true]])"));
}

TEST (JSONSerializer, BytesLoadedIntoAFreshStateSaveToTheSameBytes)
{
    SmallState saved;
    saved.change();
    juce::MemoryBlock bytes;
    kit::JSONSerializer::serialize (saved.parameters, saved.values, bytes);

    SmallState loaded;
    const auto version =
        kit::JSONSerializer::deserialize (bytes.getData(), bytes.getSize(), loaded.parameters, loaded.values);
    ASSERT_TRUE (version.has_value());
    EXPECT_EQ (version->toString(), JucePlugin_VersionString);

    juce::MemoryBlock again;
    kit::JSONSerializer::serialize (loaded.parameters, loaded.values, again);
    // The second save equals the first byte for byte, so a load followed by a save loses nothing
    // and reorders nothing.
    EXPECT_EQ (again, bytes);
}

// One load case: the document loaded into a changed state, and the document that state saves
// afterwards.
struct PairRuleCase
{
    const char* what;
    const char* document;
    const char* expected; // the changed state's document after the load, version left out
};

// Defaults can be read from the expectations: gain 0.0, mode 1, enabled false, visible true. In
// the fifth case "enabled" is named but its 1 is no boolean, so it keeps its current true instead
// of resetting, while the unnamed "mode" resets to 1. In the fourth case gain is clamped to its
// top of 10.0 and mode to 0.
const PairRuleCase pairRuleCases[] = {
    { "one matching pair resets what its list does not name", R"(["1.0.0", ["label", "x"], ["mode", 0]])",
      R"([["label", "x", "visible", true], ["gain", 0.0, "mode", 0, "enabled", false]])" },
    { "a list with no matching pair changes nothing", R"(["1.0.0", ["nothing", 1], ["no_such_id", 0.3]])",
      R"([["label", "changed", "visible", false], ["gain", 2.5, "mode", 2, "enabled", true]])" },
    { "a list of odd length changes nothing, the other list loads", R"(["1.0.0", ["label"], ["gain", -1]])",
      R"([["label", "changed", "visible", false], ["gain", -1.0, "mode", 1, "enabled", false]])" },
    { "numbers are clamped to the parameter's range", R"(["1.0.0", [], ["gain", 1e300, "mode", -7]])",
      R"([["label", "changed", "visible", false], ["gain", 10.0, "mode", 0, "enabled", false]])" },
    { "a switch that is no boolean and an id that is no string are skipped",
      R"(["1.0.0", [], [5, 1, "enabled", 1, "gain", 3]])",
      R"([["label", "changed", "visible", false], ["gain", 3.0, "mode", 1, "enabled", true]])" },
    { "a document of two elements loads nothing", R"(["1.0.0", ["label", "x"]])",
      R"([["label", "changed", "visible", false], ["gain", 2.5, "mode", 2, "enabled", true]])" },
};

TEST (JSONSerializer, LoadingFollowsThePairRules)
{
    for (const auto& testCase : pairRuleCases)
    {
        SmallState state;
        state.change();
        state.load (nlohmann::json::parse (testCase.document));

        auto written = state.toJSON();
        // Drops the version element, so each expectation holds whatever version is built.
        written.erase (0);
        EXPECT_EQ (written, nlohmann::json::parse (testCase.expected)) << testCase.what;
    }
}

// A save made while a load is still to run writes what that load will leave: loaded anywhere, even
// into a state at its defaults, it gives the values that running the load gives.
TEST (JSONSerializer, ASaveWithALoadStillToRunWritesWhatTheLoadWillLeave)
{
    for (const auto& testCase : pairRuleCases)
    {
        SmallState state;
        state.change();
        const auto pending = nlohmann::json::parse (testCase.document);
        const auto pendingText = pending.dump();
        juce::MemoryBlock saved;
        // The last argument hands over the pending load's bytes; the save must write the state
        // that load would produce, not the current state.
        kit::JSONSerializer::serialize (state.parameters, state.values, saved,
                                        { juce::MemoryBlock (pendingText.data(), pendingText.size()) });

        SmallState elsewhere;
        // A fresh state at its defaults still ends up with the expected values, so the saved
        // document names every value and parameter, not just the ones the pending load changes.
        kit::JSONSerializer::deserialize (saved.getData(), saved.getSize(), elsewhere.parameters, elsewhere.values);
        auto written = elsewhere.toJSON();
        // The version saved is the build's, not the pending document's "1.0.0".
        EXPECT_EQ (written[0], JucePlugin_VersionString) << testCase.what;
        written.erase (0);
        EXPECT_EQ (written, nlohmann::json::parse (testCase.expected)) << testCase.what;
    }
}

// A load gives back the document's version only for a three-element array; an object, a
// four-element array and null all give nullopt.
TEST (JSONSerializer, OnlyAThreeElementArrayIsAStateDocument)
{
    SmallState state;
    EXPECT_TRUE (state.load (nlohmann::json::parse (R"(["1.0.0", [], []])")).has_value());
    EXPECT_EQ (state.load (nlohmann::json::parse (R"({"version": "1.0.0"})")), std::nullopt);
    EXPECT_EQ (state.load (nlohmann::json::parse (R"(["1.0.0", [], [], []])")), std::nullopt);
    EXPECT_EQ (state.load (nlohmann::json()), std::nullopt);
}
} // namespace
