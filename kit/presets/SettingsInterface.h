#pragma once

#include "kit/presets/GlobalPluginSettings.h"
#include "kit/presets/PresetManager.h"

namespace kit::presets
{
/**
    Keeps a preset manager's user preset folder in the global setting
    "chowdsp_presets_user_presets_dir", shared by every instance of the plug-in: a change of the
    setting (made by any instance, or found in the settings file) moves every manager to the new
    folder. A setting that is not an absolute path reads as the default folder.

    Built and destroyed on the message thread; stops listening to the shared settings when
    destroyed, as those may outlive it. Changes of the setting are expected on the message thread.
*/
class SettingsInterface : private GlobalPluginSettings::Listener
{
public:
    static constexpr const char* userPresetsFolderSettingID = "chowdsp_presets_user_presets_dir";

    /** Registers the setting with this default and applies the folder it names to the manager. */
    SettingsInterface (PresetManager& presetManager, GlobalPluginSettings& settings,
                       const juce::File& defaultUserPresetsFolder);
    ~SettingsInterface() override;

    /** Stores a new user preset folder in the global settings (which applies it everywhere). */
    void setUserPresetsPath (const juce::File& folder);

    /** The folder that the setting names. */
    juce::File getUserPresetsPath() const;

private:
    void globalSettingChanged (const GlobalPluginSettings::SettingID& settingID) override;
    void applyUserPresetsPath();

    PresetManager& manager;
    GlobalPluginSettings& globalSettings;
    const juce::File defaultFolder;

    JUCE_DECLARE_NON_COPYABLE (SettingsInterface)
};
} // namespace kit::presets
