/*
 * Gives the defaults for non-parameter values. A value with no default of its own saves null, and
 * a value with no reading of its own predicts that a load leaves exactly the loaded JSON.
 */
#include "kit/state/StateValueBase.h"

namespace kit
{
StateValueBase::StateValueBase (std::string valueName)
    : name (std::move (valueName))
{
}

StateValueBase::~StateValueBase() = default;

const std::string& StateValueBase::getName() const noexcept
{
    return name;
}

nlohmann::json StateValueBase::serializeDefault() const
{
    return {};
}

nlohmann::json StateValueBase::serializeAfterLoading (const nlohmann::json& loaded, const nlohmann::json&) const
{
    return loaded;
}
} // namespace kit
