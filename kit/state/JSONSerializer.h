#pragma once

#include "kit/state/NonParamState.h"
#include "kit/state/ParamHolder.h"
#include "kit/state/Version.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace kit
{
/**
    Writes and reads a plug-in's saved state: one JSON array of three elements, written without
    whitespace as UTF-16 little-endian text,

        [ "<major.minor.patch>", [ name, value, name, value, ... ], [ id, value, id, value, ... ] ]

    holding the build's version, the non-parameter values in list order and the parameters in
    walk order (numbers as floating-point plain values, choices as integer indices, switches as
    booleans).

    Loading follows the pair rule: in each list a name or id that matches loads its value, unknown
    ones are ignored, and once at least one pair matched everything the list did not name is reset
    to its default. A list that is not an array of even length changes nothing; a document that
    is not a three-element array loads nothing. Pairs whose name is not a string are skipped, and
    so is a switch whose value is not a boolean; other wrong types read as 0 (or as the value's
    own fallback). Numbers are clamped to the parameter's range, and a parameter is set (notifying
    the host) only when the loaded value differs from its current one.
*/
class JSONSerializer
{
public:
    /** Appends the encoded state to the destination (see JSONTextCodec::appendAsUTF16): the
        values as they are, or as the given loads, still to run in this order, will leave them
        (see afterLoading). Any thread. */
    static void serialize (const ParamHolder& parameters, const NonParamState& nonParameters,
                           juce::MemoryBlock& destination, const std::vector<juce::MemoryBlock>& pendingLoads = {});

    /** The state document itself. */
    static nlohmann::json toJSON (const ParamHolder& parameters, const NonParamState& nonParameters);

    /** The document of the state that loading `loaded` into the state of `current` gives, by the
        pair rule: each loaded list that would load anything gives every value as it will load,
        a value it does not name its default; a list that would load nothing keeps the current
        one. The version stays the current one. */
    static nlohmann::json afterLoading (nlohmann::json current, const nlohmann::json& loaded,
                                        const ParamHolder& parameters, const NonParamState& nonParameters);

    /** Loads the state from its bytes; returns the version it names, or nothing when the bytes are
        not a state document. Message thread: values notify their listeners as they change. */
    static std::optional<Version> deserialize (const void* data, size_t numBytes, ParamHolder& parameters,
                                               NonParamState& nonParameters);

    /** Loads the state from a parsed document; see deserialize(). */
    static std::optional<Version> fromJSON (const nlohmann::json& document, ParamHolder& parameters,
                                            NonParamState& nonParameters);

private:
    static nlohmann::json nonParametersToJSON (const NonParamState& nonParameters);
    static nlohmann::json parametersToJSON (const ParamHolder& parameters);
    static void loadNonParameters (const nlohmann::json& pairs, NonParamState& nonParameters);
    static void loadParameters (const nlohmann::json& pairs, ParamHolder& parameters);
    static bool wouldLoadAny (const nlohmann::json& pairs, const std::vector<std::string>& names);
    static nlohmann::json nonParametersAfterLoading (const nlohmann::json& current, const nlohmann::json& pairs,
                                                     const NonParamState& nonParameters);
    static nlohmann::json parametersAfterLoading (const nlohmann::json& current, const nlohmann::json& pairs,
                                                  const ParamHolder& parameters);
    static std::vector<std::string> namesOf (const NonParamState& nonParameters);
    static std::vector<std::string> idsOf (const ParamHolder& parameters);
};
} // namespace kit
