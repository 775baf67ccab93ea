#pragma once

#include "kit/presets/PresetManager.h"
#include "kit/presets/SettingsInterface.h"

namespace juce
{
class FileChooser;
}

namespace kit::presets
{
/**
    What a preset bar does with files, through a preset manager: save the current values as a new
    preset, resave or delete the current preset, load a preset file chosen by the user, and choose
    the user preset folder. Effects derive from it to add their own members to saved presets.

    Resaving and deleting touch only the current preset's own file, and only when it lies in the
    user preset folder (see PresetManager::isUserPresetFile); the factory presets and presets
    loaded from elsewhere can only be saved as new presets. Message thread.
*/
class FileInterface
{
public:
    /** settingsInterface may be null; then the user preset folder cannot be chosen. */
    FileInterface (PresetManager& presetManager, SettingsInterface* settingsInterface);
    virtual ~FileInterface();

    /** Hands the current preset state to savePresetCallback, which asks for a name and saves. */
    virtual void savePreset();

    /** Rewrites the current preset's file with the current values, keeping its name, vendor,
        category and file, at this effect's version. Does nothing without a current preset. */
    virtual juce::Result resaveCurrentPreset();

    /** Deletes the current preset's file. */
    virtual juce::Result deleteCurrentPreset();

    /** Lets the user choose a preset file, then loads it (PresetManager::loadPresetFromFile). */
    virtual void loadPresetFromFile();

    /** Lets the user choose the user preset folder, then stores it in the global settings. */
    virtual void chooseUserPresetsFolder();

    /** Receives the state of a preset to save as new (set by the preset bar). */
    std::function<void (nlohmann::json&& presetState)> savePresetCallback;

    /** Receives the reason why a file chosen in loadPresetFromFile() was refused (set by the
        preset bar, which shows it). */
    std::function<void (const juce::String& error)> presetLoadFailureCallback;

protected:
    /** Resaves the current preset with this state; see resaveCurrentPreset(). */
    juce::Result resaveCurrentPresetWithState (nlohmann::json presetState);

    PresetManager& manager;
    SettingsInterface* const settings;

private:
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE (FileInterface)
};
} // namespace kit::presets
