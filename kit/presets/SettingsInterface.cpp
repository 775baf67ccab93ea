/*
 * Stores the manager's user preset folder as a shared global setting and applies it to the manager
 * again whenever that setting changes.
 */
#include "kit/presets/SettingsInterface.h"

namespace kit::presets
{
SettingsInterface::SettingsInterface (PresetManager& presetManager, GlobalPluginSettings& settings,
                                      const juce::File& defaultUserPresetsFolder)
    : manager (presetManager)
    , globalSettings (settings)
    , defaultFolder (defaultUserPresetsFolder)
{
    // Registers the setting with the default folder as its value, then listens and applies the
    // current setting right away.
    globalSettings.addProperties ({ { userPresetsFolderSettingID, defaultFolder.getFullPathName().toStdString() } });
    globalSettings.addListener (this);
    applyUserPresetsPath();
}

SettingsInterface::~SettingsInterface()
{
    globalSettings.removeListener (this);
}

void SettingsInterface::setUserPresetsPath (const juce::File& folder)
{
    globalSettings.setProperty (userPresetsFolderSettingID, folder.getFullPathName().toStdString());
}

juce::File SettingsInterface::getUserPresetsPath() const
{
    const auto setting = globalSettings.getProperty (userPresetsFolderSettingID);
    // A missing or non-string setting falls back to the default folder.
    if (! setting.is_string())
        return defaultFolder;

    const auto& utf8 = setting.get_ref<const std::string&>();
    const auto path = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    // Example: "presets" is relative and gives the default folder; an absolute path is used as it
    // is.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : defaultFolder;
}

void SettingsInterface::globalSettingChanged (const GlobalPluginSettings::SettingID& settingID)
{
    // Other settings reach the same listener and are ignored.
    if (settingID == userPresetsFolderSettingID)
        applyUserPresetsPath();
}

void SettingsInterface::applyUserPresetsPath()
{
    manager.setUserPresetPath (getUserPresetsPath());
}
} // namespace kit::presets
