#pragma once

#include "kit/presets/GlobalPluginSettings.h"
#include "kit/presets/PresetManager.h"
#include "kit/presets/SettingsInterface.h"

#include <optional>

namespace velmora
{
class PluginProcessor;

/**
    The effect's preset manager: ".preset" files, the global settings file shared by every
    instance in the process, presets grouped by vendor, the embedded factory preset "Default"
    (also the default preset, loaded at construction) and the user preset folder kept in the
    global settings. Built and destroyed on the message thread, by the processor.
*/
class PresetManager : public kit::presets::PresetManager
{
public:
    explicit PresetManager (PluginProcessor& processor);
    ~PresetManager() override;

    /** The global settings file, relative to the user's application-data folder. */
    static constexpr const char* settingsFilePath = "Velmora/Kelvane/.plugin_settings.json";

    /** The default user preset folder: "Velmora/Kelvane/Presets" in the user's documents folder. */
    static juce::File getDefaultUserPresetsFolder();

    /** The embedded factory preset "Default". */
    static std::optional<kit::presets::Preset> getFactoryDefaultPreset();

    juce::SharedResourcePointer<kit::presets::GlobalPluginSettings> pluginSettings;
    std::optional<kit::presets::SettingsInterface> settingsInterface;
};
} // namespace velmora
