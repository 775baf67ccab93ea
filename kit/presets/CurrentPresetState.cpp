/*
 * Keeps the current preset as an optional, locked when it is written or serialized. Loading a
 * saved value and resetting both go through the restore operation instead of setting the value
 * here.
 */
#include "kit/presets/CurrentPresetState.h"

namespace kit::presets
{
CurrentPresetState::CurrentPresetState (std::string valueName, RestoreOperation restoreOperation)
    : StateValueBase (std::move (valueName))
    , restore (std::move (restoreOperation))
{
}

const Preset* CurrentPresetState::get() const noexcept
{
    return preset.has_value() ? &*preset : nullptr;
}

void CurrentPresetState::set (std::optional<Preset> newPreset)
{
    const std::scoped_lock lock (presetLock);
    preset = std::move (newPreset);
}

void CurrentPresetState::reset()
{
    // Reset passes JSON null, the same value serialize() gives when there is no preset.
    restore (nullptr);
}

nlohmann::json CurrentPresetState::serialize() const
{
    const std::scoped_lock lock (presetLock);
    return preset.has_value() ? preset->toJSON() : nlohmann::json();
}

void CurrentPresetState::deserialize (const nlohmann::json& json)
{
    restore (json);
}
} // namespace kit::presets
