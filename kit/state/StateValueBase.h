#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kit
{
/**
    A value saved with the plug-in's state that is not a parameter, known by its name (the key of
    its pair in the saved state). Implementations decide how they read and write their JSON, so
    any kind of value can join a NonParamState.
*/
class StateValueBase
{
public:
    explicit StateValueBase (std::string valueName);
    virtual ~StateValueBase();

    const std::string& getName() const noexcept;

    /** Sets the default value (notifying as a set would). */
    virtual void reset() = 0;

    /** The value as JSON, for saving. */
    virtual nlohmann::json serialize() const = 0;

    /** Loads the value from JSON read from a saved state; must accept any JSON without failing. */
    virtual void deserialize (const nlohmann::json& json) = 0;

    /** What serialize() would give after a reset, for a save that a load still to run decides.
        Null unless the value has a default of its own (null loads alike for values that have none). */
    virtual nlohmann::json serializeDefault() const;

    /** What serialize() would give after loading `loaded` onto a value that saved as `before`;
        without a reading of its own, `loaded` itself, which loads alike a second time. */
    virtual nlohmann::json serializeAfterLoading (const nlohmann::json& loaded, const nlohmann::json& before) const;

    StateValueBase (const StateValueBase&) = delete;
    StateValueBase& operator= (const StateValueBase&) = delete;

private:
    const std::string name;
};
} // namespace kit
