#pragma once

#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>

namespace kit
{
/** JSON forms of the kinds of StateValue: text as a string, a point as [x, y], a flag as a boolean. */
nlohmann::json toStateJSON (const juce::String& text);
nlohmann::json toStateJSON (juce::Point<int> point);
nlohmann::json toStateJSON (bool flag);

/** Reads a saved value; false means the JSON is not used and the value keeps what it holds.
    Text other than a JSON string reads as empty text. */
bool fromStateJSON (const nlohmann::json& json, juce::String& text);

/** Exactly two numbers give the point (each clamped to int's range); anything else gives (0, 0). */
bool fromStateJSON (const nlohmann::json& json, juce::Point<int>& point);

/** Only a JSON boolean is used. */
bool fromStateJSON (const nlohmann::json& json, bool& flag);
} // namespace kit
