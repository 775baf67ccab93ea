/*
 * Turns preset bar actions into PresetManager calls. Resave and delete use the manager's current
 * preset, and the two user choices use an owned juce::FileChooser whose result arrives
 * asynchronously.
 */
#include "kit/presets/FileInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit::presets
{
FileInterface::FileInterface (PresetManager& presetManager, SettingsInterface* settingsInterface)
    : manager (presetManager)
    , settings (settingsInterface)
{
}

FileInterface::~FileInterface() = default;

void FileInterface::savePreset()
{
    // With no callback set, saving as new does nothing.
    if (savePresetCallback != nullptr)
        savePresetCallback (manager.getPresetState());
}

juce::Result FileInterface::resaveCurrentPreset()
{
    return resaveCurrentPresetWithState (manager.getPresetState());
}

juce::Result FileInterface::resaveCurrentPresetWithState (nlohmann::json presetState)
{
    const auto* current = manager.getCurrentPreset();
    // Having no current preset is not an error, so the caller sees success.
    if (current == nullptr)
        return juce::Result::ok();

    // Only the state is new. The version comes from Preset's constructor, which sets this effect's
    // version, so a resaved older preset is brought up to it.
    Preset resaved { current->getName(), current->getVendor(), std::move (presetState), current->getCategory(),
                     current->getFile() };
    const auto file = current->getFile();
    return manager.saveUserPreset (file, std::move (resaved));
}

juce::Result FileInterface::deleteCurrentPreset()
{
    const auto* current = manager.getCurrentPreset();
    if (current == nullptr)
        return juce::Result::ok();

    return manager.deleteUserPreset (*current);
}

void FileInterface::loadPresetFromFile()
{
    // Assigning a new chooser replaces any earlier one; the chooser must stay alive while its
    // asynchronous dialog is open, which is why it is a member and not a local, and why the
    // callback may use this.
    fileChooser = std::make_unique<juce::FileChooser> ("Load Preset", manager.getUserPresetPath(),
                                                       "*" + manager.getPresetFileExtension());
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();
                                  // A cancelled dialog gives an empty File, which is ignored.
                                  if (file == juce::File())
                                      return;

                                  const auto result = manager.loadPresetFromFile (file);
                                  // A failure is reported only when a callback is set; success
                                  // reports nothing here.
                                  if (result.failed() && presetLoadFailureCallback != nullptr)
                                      presetLoadFailureCallback (result.getErrorMessage());
                              });
}

void FileInterface::chooseUserPresetsFolder()
{
    // Without a settings object there is nowhere to store the chosen folder.
    if (settings == nullptr)
        return;

    fileChooser = std::make_unique<juce::FileChooser> ("User Presets Folder", settings->getUserPresetsPath());
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [this] (const juce::FileChooser& chooser)
                              {
                                  const auto folder = chooser.getResult();
                                  // A cancelled choice gives an empty File and leaves the stored
                                  // folder unchanged.
                                  if (folder != juce::File())
                                      settings->setUserPresetsPath (folder);
                              });
}
} // namespace kit::presets
