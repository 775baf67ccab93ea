#pragma once

#include "kit/state/StateValueBase.h"

#include <functional>

namespace kit::presets
{
/**
    Whether the parameters changed since the current preset was loaded, as a value of the
    plug-in's saved state (a JSON boolean). The flag is worked out from the parameters whenever it
    is saved, so a saved state always holds the flag that its own values give; loading one
    therefore reads nothing: the restored preset and parameters give the flag back.
*/
class PresetDirtyState : public StateValueBase
{
public:
    PresetDirtyState (std::string valueName, std::function<bool()> isDirtyQuery);

    void reset() override;
    nlohmann::json serialize() const override;
    void deserialize (const nlohmann::json& json) override;

private:
    const std::function<bool()> isDirty;
};
} // namespace kit::presets
