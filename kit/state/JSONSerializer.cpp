#include "kit/state/JSONSerializer.h"

#include "kit/state/JSONTextCodec.h"

#include <cmath>
#include <variant>

namespace kit
{
namespace
{
    bool isPairList (const nlohmann::json& list)
    {
        return list.is_array() && list.size() % 2 == 0;
    }

    double readNumber (const nlohmann::json& json)
    {
        return json.is_number() ? json.get<double>() : 0.0;
    }

    /** The normalised value that gives back exactly this plain value where one exists (the plain
        to normalised mapping and back may miss it by a few ulps), so saved values reload exactly. */
    float normalisedValueRestoring (const FloatParameter& parameter, float plainValue)
    {
        auto normalised = parameter.convertTo0to1 (plainValue);
        auto best = normalised;
        auto bestError = std::abs (parameter.convertFrom0to1 (normalised) - plainValue);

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
        const auto value = (float) juce::jlimit ((double) range.start, (double) range.end, readNumber (json));

        if (value != parameter.get())
            parameter.setValueNotifyingHost (normalisedValueRestoring (parameter, value));
    }

    void load (ChoiceParameter& parameter, const nlohmann::json& json)
    {
        const auto lastIndex = (double) juce::jmax (0, parameter.choices.size() - 1);
        const auto index = juce::roundToInt (juce::jlimit (0.0, lastIndex, readNumber (json)));

        if (index != parameter.getIndex())
            parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
    }

    void load (BoolParameter& parameter, const nlohmann::json& json)
    {
        if (json.is_boolean() && json.get<bool>() != parameter.get())
            parameter.setValueNotifyingHost (json.get<bool>() ? 1.0f : 0.0f);
    }

    void resetToDefault (FloatParameter& parameter)
    {
        parameter.setValueNotifyingHost (normalisedValueRestoring (parameter, parameter.getDefaultPlainValue()));
    }

    void resetToDefault (juce::RangedAudioParameter& parameter)
    {
        parameter.setValueNotifyingHost (parameter.getDefaultValue());
    }

    using AnyParameter = std::variant<FloatParameter*, ChoiceParameter*, BoolParameter*>;

    std::vector<AnyParameter> listInWalkOrder (const ParamHolder& parameters)
    {
        std::vector<AnyParameter> list;
        parameters.visitParameters ([&list] (auto& parameter) { list.push_back (&parameter); });
        return list;
    }
} // namespace

void JSONSerializer::serialize (const ParamHolder& parameters, const NonParamState& nonParameters,
                                juce::MemoryBlock& destination)
{
    JSONTextCodec::appendAsUTF16 (JSONTextCodec::toText (toJSON (parameters, nonParameters)), destination);
}

nlohmann::json JSONSerializer::toJSON (const ParamHolder& parameters, const NonParamState& nonParameters)
{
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
    auto pairs = nlohmann::json::array();
    for (const auto* value : nonParameters.getValues())
    {
        pairs.push_back (value->getName());
        pairs.push_back (value->serialize());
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

            named[i] = anyMatched = true;
            value->deserialize (pairs[pair + 1]);
        }
    }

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
    std::vector<std::string> ids;
    for (const auto& parameter : walkOrder)
        ids.push_back (std::visit ([] (auto* typed) { return typed->paramID.toStdString(); }, parameter));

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
            std::visit ([&value = pairs[pair + 1]] (auto* parameter) { load (*parameter, value); }, walkOrder[i]);
        }
    }

    if (anyMatched)
        for (size_t i = 0; i < walkOrder.size(); ++i)
            if (! named[i])
                std::visit ([] (auto* parameter) { resetToDefault (*parameter); }, walkOrder[i]);
}
} // namespace kit
