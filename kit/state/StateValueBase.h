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

    StateValueBase (const StateValueBase&) = delete;
    StateValueBase& operator= (const StateValueBase&) = delete;

private:
    const std::string name;
};
} // namespace kit
