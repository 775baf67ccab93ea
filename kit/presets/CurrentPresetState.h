#pragma once

#include "kit/presets/Preset.h"
#include "kit/state/StateValueBase.h"

#include <functional>
#include <mutex>
#include <optional>

namespace kit::presets
{
/**
    The current preset as a value of the plug-in's saved state: saved as the preset's JSON object
    (null when there is none). Loading a saved value does not set it directly: it hands the JSON
    to the preset manager (restoreOperation), which applies the preset and sets it.

    The message thread writes it (under the lock) and may read it without the lock; other
    threads only save it, which takes the lock.
*/
class CurrentPresetState : public StateValueBase
{
public:
    using RestoreOperation = std::function<void (const nlohmann::json&)>;

    CurrentPresetState (std::string valueName, RestoreOperation restoreOperation);

    /** The current preset, or null. Message thread; valid until the next set(). */
    const Preset* get() const noexcept;

    /** Message thread. */
    void set (std::optional<Preset> newPreset);

    /** Restores "no current preset". */
    void reset() override;

    nlohmann::json serialize() const override;
    void deserialize (const nlohmann::json& json) override;

private:
    const RestoreOperation restore;
    mutable std::mutex presetLock;
    std::optional<Preset> preset; // written under presetLock on the message thread
};
} // namespace kit::presets
