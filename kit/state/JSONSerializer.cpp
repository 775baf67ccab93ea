/*
 * Saves and restores state as a three-element JSON array: the plugin version string, name/value
 * pairs for non-parameter values, and id/value pairs for parameters in walk order. Loading matches
 * pairs by name or id. When any pair in a section matches, everything in that section not named is
 * reset to its default; when none matches, the section is left untouched. A save can include loads
 * that have not run yet: each pending load is replayed on the document using the same clamping,
 * rounding and reset rules as a real load. A variant over the three parameter types lets overloads
 * apply each type's rules.
 */
#include "kit/state/JSONSerializer.h"

#include "kit/state/JSONTextCodec.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace kit
{
namespace
{
    bool isPairList (const nlohmann::json& list)
    {
        // A pair list is a flat array alternating key and value, so an odd length rejects the
        // whole section.
        return list.is_array() && list.size() % 2 == 0;
    }

    double readNumber (const nlohmann::json& json)
    {
        // Anything that is not a number reads as 0 and is then clamped; for example, a string in a
        // 20..20000 range loads as 20.
        return json.is_number() ? json.get<double>() : 0.0;
    }

    /** The normalised value that gives back exactly this plain value where one exists (the plain
        to normalised mapping and back may miss it by a few ulps), so saved values reload exactly. */
    float normalisedValueRestoring (const FloatParameter& parameter, float plainValue)
    {
        auto normalised = parameter.convertTo0to1 (plainValue);
        auto best = normalised;
        auto bestError = std::abs (parameter.convertFrom0to1 (normalised) - plainValue);

        // Up to 16 one-ulp steps: each step moves toward 1 when the reached value fell short and
        // toward 0 otherwise, keeps the closest result, and stops on an exact hit.
        for (int step = 0; step < 16 && bestError > 0.0f; ++step)
        {
            const auto reached = parameter.convertFrom0to1 (normalised);
            normalised = std::nextafter (normalised, reached < plainValue ? 1.0f : 0.0f);

            if (const auto error = std::abs (parameter.convertFrom0to1 (normalised) - plainValue); error < bestError)
            {
                best = normalised;
                bestError = error;
            }
        }

        return best;
    }

    void load (FloatParameter& parameter, const nlohmann::json& json)
    {
        const auto& range = parameter.getNormalisableRange();
        // Clamped in double before narrowing; for example, 30000 in a 20..20000 range loads as
        // 20000.
        const auto value = (float) juce::jlimit ((double) range.start, (double) range.end, readNumber (json));

        // An equal value sends nothing to the host.
        if (value != parameter.get())
            parameter.setValueNotifyingHost (normalisedValueRestoring (parameter, value));
    }

    void load (ChoiceParameter& parameter, const nlohmann::json& json)
    {
        const auto lastIndex = (double) juce::jmax (0, parameter.choices.size() - 1);
        // Rounded after clamping: with 3 choices (last index 2), 2.6 gives 2 and -1 gives 0. jmax
        // keeps the upper bound at 0 or above even with no choices.
        const auto index = juce::roundToInt (juce::jlimit (0.0, lastIndex, readNumber (json)));

        if (index != parameter.getIndex())
            parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
    }

    void load (BoolParameter& parameter, const nlohmann::json& json)
    {
        // Anything but a JSON boolean, including the numbers 0 and 1, leaves the switch as it was.
        if (json.is_boolean() && json.get<bool>() != parameter.get())
            parameter.setValueNotifyingHost (json.get<bool>() ? 1.0f : 0.0f);
    }

    void resetToDefault (FloatParameter& parameter)
    {
        // For float parameters this overload is a closer match than the base-class one, so float
        // defaults are restored exactly.
        parameter.setValueNotifyingHost (normalisedValueRestoring (parameter, parameter.getDefaultPlainValue()));
    }

    void resetToDefault (juce::RangedAudioParameter& parameter)
    {
        parameter.setValueNotifyingHost (parameter.getDefaultValue());
    }

    // What a save writes for a parameter after a load, computed as the load computes it.
    nlohmann::json savedAfterLoading (const FloatParameter& parameter, const nlohmann::json& json,
                                      const nlohmann::json&)
    {
        const auto& range = parameter.getNormalisableRange();
        // The double to float to double round trip predicts the float precision the parameter will
        // hold.
        return (double) (float) juce::jlimit ((double) range.start, (double) range.end, readNumber (json));
    }

    nlohmann::json savedAfterLoading (const ChoiceParameter& parameter, const nlohmann::json& json,
                                      const nlohmann::json&)
    {
        const auto lastIndex = (double) juce::jmax (0, parameter.choices.size() - 1);
        return juce::roundToInt (juce::jlimit (0.0, lastIndex, readNumber (json)));
    }

    nlohmann::json savedAfterLoading (const BoolParameter&, const nlohmann::json& json, const nlohmann::json& before)
    {
        // A non-boolean entry loads nothing, so the value before it stands.
        return json.is_boolean() ? json : before;
    }

    nlohmann::json savedDefault (const FloatParameter& parameter)
    {
        return (double) parameter.getDefaultPlainValue();
    }

    // Through the base: JUCE keeps the defaults of choices and switches private in their classes.
    float defaultValueOf (const juce::RangedAudioParameter& parameter)
    {
        return parameter.getDefaultValue();
    }

    nlohmann::json savedDefault (const ChoiceParameter& parameter)
    {
        // The default index is recovered from the normalised default through the range.
        return juce::roundToInt (parameter.convertFrom0to1 (defaultValueOf (parameter)));
    }

    nlohmann::json savedDefault (const BoolParameter& parameter)
    {
        return defaultValueOf (parameter) >= 0.5f;
    }

    using AnyParameter = std::variant<FloatParameter*, ChoiceParameter*, BoolParameter*>;

    std::vector<AnyParameter> listInWalkOrder (const ParamHolder& parameters)
    {
        std::vector<AnyParameter> list;
        // The generic lambda pushes a pointer of the concrete type; this compiles only if each
        // parameter visited converts to one of the variant's three pointer types.
        parameters.visitParameters ([&list] (auto& parameter) { list.push_back (&parameter); });
        return list;
    }
} // namespace

void JSONSerializer::serialize (const ParamHolder& parameters, const NonParamState& nonParameters,
                                juce::MemoryBlock& destination, const std::vector<juce::MemoryBlock>& pendingLoads)
{
    auto document = toJSON (parameters, nonParameters);
    // Pending loads are replayed in the order they will run, so a later load overrides an earlier
    // one, as it will when they actually run.
    for (const auto& load : pendingLoads)
        document = afterLoading (std::move (document), JSONTextCodec::parse (load.getData(), load.getSize()),
                                 parameters, nonParameters);

    JSONTextCodec::appendAsUTF16 (JSONTextCodec::toText (document), destination);
}

nlohmann::json JSONSerializer::afterLoading (nlohmann::json current, const nlohmann::json& loaded,
                                             const ParamHolder& parameters, const NonParamState& nonParameters)
{
    // A malformed load changes nothing, just as fromJSON rejects it.
    if (! loaded.is_array() || loaded.size() != 3)
        return current;

    // A section in which no key matches is left as it is rather than reset, as the load functions
    // do.
    if (wouldLoadAny (loaded[1], namesOf (nonParameters)))
        current[1] = nonParametersAfterLoading (current[1], loaded[1], nonParameters);
    if (wouldLoadAny (loaded[2], idsOf (parameters)))
        current[2] = parametersAfterLoading (current[2], loaded[2], parameters);
    return current;
}

nlohmann::json JSONSerializer::nonParametersAfterLoading (const nlohmann::json& current, const nlohmann::json& pairs,
                                                          const NonParamState& nonParameters)
{
    auto result = nlohmann::json::array();
    const auto& values = nonParameters.getValues();
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto* value = values[i];
        auto saved = value->serializeDefault();
        auto named = false;
        for (size_t pair = 0; pair < pairs.size(); pair += 2)
        {
            if (! pairs[pair].is_string() || pairs[pair].get_ref<const std::string&>() != value->getName())
                continue;

            // The value before a match is the current saved value for the first match, then the
            // previous match's result, so among duplicate names the last one wins, as in a real
            // load.
            saved = value->serializeAfterLoading (pairs[pair + 1], named ? saved : current[2 * i + 1]);
            named = true;
        }

        result.push_back (value->getName());
        result.push_back (std::move (saved));
    }
    return result;
}

nlohmann::json JSONSerializer::parametersAfterLoading (const nlohmann::json& current, const nlohmann::json& pairs,
                                                       const ParamHolder& parameters)
{
    auto result = nlohmann::json::array();
    const auto walkOrder = listInWalkOrder (parameters);
    for (size_t i = 0; i < walkOrder.size(); ++i)
    {
        std::visit (
            [&] (auto* parameter)
            {
                const auto id = parameter->paramID.toStdString();
                // Starts from the default because, once any key in the section matches, every
                // unnamed entry is reset.
                auto saved = savedDefault (*parameter);
                auto named = false;
                for (size_t pair = 0; pair < pairs.size(); pair += 2)
                {
                    if (! pairs[pair].is_string() || pairs[pair].get_ref<const std::string&>() != id)
                        continue;

                    saved = savedAfterLoading (*parameter, pairs[pair + 1], named ? saved : current[2 * i + 1]);
                    named = true;
                }

                result.push_back (id);
                result.push_back (std::move (saved));
            },
            walkOrder[i]);
    }
    return result;
}

bool JSONSerializer::wouldLoadAny (const nlohmann::json& pairs, const std::vector<std::string>& names)
{
    if (! isPairList (pairs))
        return false;

    for (size_t pair = 0; pair < pairs.size(); pair += 2)
        if (pairs[pair].is_string() &&
            std::find (names.begin(), names.end(), pairs[pair].get_ref<const std::string&>()) != names.end())
            return true;
    return false;
}

std::vector<std::string> JSONSerializer::namesOf (const NonParamState& nonParameters)
{
    std::vector<std::string> names;
    for (const auto* value : nonParameters.getValues())
        names.push_back (value->getName());
    return names;
}

std::vector<std::string> JSONSerializer::idsOf (const ParamHolder& parameters)
{
    std::vector<std::string> ids;
    parameters.visitParameters ([&ids] (auto& parameter) { ids.push_back (parameter.paramID.toStdString()); });
    return ids;
}

nlohmann::json JSONSerializer::toJSON (const ParamHolder& parameters, const NonParamState& nonParameters)
{
    // JucePlugin_VersionString is the project version macro from JUCE's build settings.
    return nlohmann::json::array (
        { JucePlugin_VersionString, nonParametersToJSON (nonParameters), parametersToJSON (parameters) });
}

std::optional<Version> JSONSerializer::deserialize (const void* data, size_t numBytes, ParamHolder& parameters,
                                                    NonParamState& nonParameters)
{
    return fromJSON (JSONTextCodec::parse (data, numBytes), parameters, nonParameters);
}

std::optional<Version> JSONSerializer::fromJSON (const nlohmann::json& document, ParamHolder& parameters,
                                                 NonParamState& nonParameters)
{
    if (! document.is_array() || document.size() != 3)
        return std::nullopt;

    const auto& versionJSON = document[0];
    // A missing or non-string version is read as empty text.
    const auto versionText = versionJSON.is_string() ? versionJSON.get<std::string>() : std::string();
    const auto version = Version::fromString (juce::String::fromUTF8 (versionText.data(), (int) versionText.size()));

    // Non-parameter values first: a restored preset applies its parameters, which the state's own
    // parameter values then overwrite.
    loadNonParameters (document[1], nonParameters);
    loadParameters (document[2], parameters);
    return version;
}

nlohmann::json JSONSerializer::nonParametersToJSON (const NonParamState& nonParameters)
{
    const auto& values = nonParameters.getValues();
    auto saved = nonParameters.serializeValues();
    // In release builds the loop stops at the shorter of the two lists.
    jassert (saved.size() == values.size());

    auto pairs = nlohmann::json::array();
    for (size_t i = 0; i < values.size() && i < saved.size(); ++i)
    {
        pairs.push_back (values[i]->getName());
        pairs.push_back (std::move (saved[i]));
    }
    return pairs;
}

nlohmann::json JSONSerializer::parametersToJSON (const ParamHolder& parameters)
{
    auto pairs = nlohmann::json::array();
    parameters.visitParameters (
        [&pairs] (auto& parameter)
        {
            using Parameter = std::decay_t<decltype (parameter)>;

            pairs.push_back (parameter.paramID.toStdString());
            // Chosen at compile time: floats are written as doubles, choices as index numbers, and
            // the remaining branch writes switches as JSON booleans.
            if constexpr (std::is_same_v<Parameter, FloatParameter>)
                pairs.push_back ((double) parameter.get());
            else if constexpr (std::is_same_v<Parameter, ChoiceParameter>)
                pairs.push_back (parameter.getIndex());
            else
                pairs.push_back (parameter.get());
        });
    return pairs;
}

void JSONSerializer::loadNonParameters (const nlohmann::json& pairs, NonParamState& nonParameters)
{
    if (! isPairList (pairs))
        return;

    // Indexed loops: a value's change listener may append values to the list during the load.
    const auto numValues = nonParameters.getValues().size();
    std::vector<bool> named (numValues, false);
    bool anyMatched = false;

    for (size_t pair = 0; pair < pairs.size(); pair += 2)
    {
        const auto& name = pairs[pair];
        if (! name.is_string())
            continue;

        for (size_t i = 0; i < numValues; ++i)
        {
            auto* value = nonParameters.getValues()[i];
            if (value->getName() != name.get_ref<const std::string&>())
                continue;

            // Every matching pair deserializes again, so the last pair for a name decides the
            // value.
            named[i] = anyMatched = true;
            value->deserialize (pairs[pair + 1]);
        }
    }

    // When no name matched, nothing is reset.
    if (anyMatched)
        for (size_t i = 0; i < numValues; ++i)
            if (! named[i])
                nonParameters.getValues()[i]->reset();
}

void JSONSerializer::loadParameters (const nlohmann::json& pairs, ParamHolder& parameters)
{
    if (! isPairList (pairs))
        return;

    const auto walkOrder = listInWalkOrder (parameters);
    // Ids are built once rather than once per pair; they line up index for index with walkOrder.
    const auto ids = idsOf (parameters);

    std::vector<bool> named (walkOrder.size(), false);
    bool anyMatched = false;

    for (size_t pair = 0; pair < pairs.size(); pair += 2)
    {
        const auto& id = pairs[pair];
        if (! id.is_string())
            continue;

        for (size_t i = 0; i < walkOrder.size(); ++i)
        {
            if (ids[i] != id.get_ref<const std::string&>())
                continue;

            named[i] = anyMatched = true;
            // std::visit picks the load overload for the parameter's concrete type.
            std::visit ([&value = pairs[pair + 1]] (auto* parameter) { load (*parameter, value); }, walkOrder[i]);
        }
    }

    // Resets run only after every pair has been applied, so only parameters that no pair named are
    // reset.
    if (anyMatched)
        for (size_t i = 0; i < walkOrder.size(); ++i)
            if (! named[i])
                std::visit ([] (auto* parameter) { resetToDefault (*parameter); }, walkOrder[i]);
}
} // namespace kit
