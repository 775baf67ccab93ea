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
} // namespace kit
