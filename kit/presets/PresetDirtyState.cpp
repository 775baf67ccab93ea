/*
 * Saves the dirty flag by asking the query at every save; reset and load do nothing, as the flag
 * is never read back.
 */
#include "kit/presets/PresetDirtyState.h"

namespace kit::presets
{
PresetDirtyState::PresetDirtyState (std::string valueName, std::function<bool()> isDirtyQuery)
    : StateValueBase (std::move (valueName))
    , isDirty (std::move (isDirtyQuery))
{
}

void PresetDirtyState::reset() {}

nlohmann::json PresetDirtyState::serialize() const
{
    return isDirty();
}

void PresetDirtyState::deserialize (const nlohmann::json&) {}
} // namespace kit::presets
