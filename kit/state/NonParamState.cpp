/*
 * Keeps non-owning pointers to state values in the order they were added, and saves them by asking
 * each one for its JSON in that order.
 */
#include "kit/state/NonParamState.h"

#include <juce_core/juce_core.h>

namespace kit
{
void NonParamState::addStateValues (std::initializer_list<StateValueBase*> valuesToAdd)
{
    for (auto* value : valuesToAdd)
    {
        // Null is caught only by the debug assertion; duplicates are not checked and would be
        // saved twice.
        jassert (value != nullptr);
        values.push_back (value);
    }
}

const std::vector<StateValueBase*>& NonParamState::getValues() const noexcept
{
    return values;
}

std::vector<nlohmann::json> NonParamState::serializeValues() const
{
    std::vector<nlohmann::json> saved;
    saved.reserve (values.size());
    for (const auto* value : values)
        saved.push_back (value->serialize());
    return saved;
}
} // namespace kit
