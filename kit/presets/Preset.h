#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace kit::presets
{
struct PresetReadResult;

/**
    One preset: a name, a vendor, a category, the version of the effect that saved it, and its
    state (a JSON object with one member per parameter id, plus any members the effect adds).

    A preset read from a file remembers that file, and only that file: the "preset_file" text a
    preset carries is shown and written back, never used to decide what to overwrite or delete.
    Presets from embedded data or from a saved plug-in state have no file.

    A preset file is the preset's JSON object (keys "category", "name", "plugin", "preset_file",
    "preset_state", "vendor", "version") written as UTF-16 little-endian text with a byte-order
    mark, single line feeds, 4-space indentation and keys in alphabetical order at every level.
    A value type, used on the message thread (copies may be read anywhere).
*/
class Preset
{
public:
    /** A new preset of this effect at its own version; an empty file means none yet. */
    Preset (juce::String name, juce::String vendor, nlohmann::json state, juce::String category = {},
            juce::File file = {});

    /** Reads a preset object; refusals carry one of the error texts below. */
    static PresetReadResult fromJSON (const nlohmann::json& json, const juce::File& sourceFile = {});

    /** Reads preset bytes: UTF-16 of either byte order with its mark, or UTF-8. */
    static PresetReadResult fromBytes (const void* data, size_t numBytes, const juce::File& sourceFile = {});

    /** Reads a preset file; the preset remembers the file. */
    static PresetReadResult fromFile (const juce::File& file);

    static constexpr const char* missingNameOrVendorError = "Preset does not contain name or vendor!";
    static constexpr const char* differentPluginError = "Preset was saved from a different plugin!";
    static constexpr const char* invalidVersionError = "Preset does not contain a valid version!";
    static constexpr const char* invalidStateError = "Preset does not contain a valid state!";

    const juce::String& getName() const noexcept { return name; }
    const juce::String& getVendor() const noexcept { return vendor; }
    const juce::String& getCategory() const noexcept { return category; }
    const juce::String& getVersion() const noexcept { return version; }
    const nlohmann::json& getState() const noexcept { return state; }

    /** The file this preset was read from or saved to; empty when it has none. */
    const juce::File& getFile() const noexcept { return file; }
    void setFile (const juce::File& newFile);

    /** The preset's JSON object; "preset_file" is the preset's file, or the text it was read with
        when it has no file. */
    nlohmann::json toJSON() const;

    /** The bytes of the preset file. */
    juce::MemoryBlock toFileBytes() const;

    /** Same name, vendor, category, version and state; where the preset lives is not compared. */
    bool operator== (const Preset& other) const;
    bool operator!= (const Preset& other) const;

private:
    Preset() = default;

    juce::String name;
    juce::String vendor;
    juce::String category;
    juce::String version;
    nlohmann::json state = nlohmann::json::object();
    juce::File file;
    juce::String presetFileText;
};

/** A preset that was read, or the reason it was refused. */
struct PresetReadResult
{
    std::optional<Preset> preset;
    juce::String error;
};
} // namespace kit::presets
