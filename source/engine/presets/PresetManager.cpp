/*
 * Sets up the kit preset manager with the processor's state, the ".preset" extension and the
 * current state version, then configures it in a fixed order. The shared settings are initialised
 * before the settings interface is built from them. The factory and default presets are set before
 * loadDefaultPreset runs. The destructor drops the interface first, while the shared settings it
 * refers to still exist.
 */
#include "source/engine/presets/PresetManager.h"

#include "source/engine/PluginProcessor.h"

#include <BinaryData.h>

namespace velmora
{
PresetManager::PresetManager (PluginProcessor& processor)
    : kit::presets::PresetManager (processor.getState(), ".preset",
                                   { processor.getState().params.stateVersionNum.get() })
{
    pluginSettings->initialise (settingsFilePath);
    getPresetTree().setInsertionHelper (kit::presets::PresetTree::groupByVendor);

    // If the embedded bytes do not parse, no factory or default preset is set, and
    // loadDefaultPreset still runs.
    if (auto factoryDefault = getFactoryDefaultPreset())
    {
        setFactoryPresets ({ *factoryDefault });
        setDefaultPreset (*factoryDefault);
    }

    settingsInterface.emplace (*this, *pluginSettings, getDefaultUserPresetsFolder());

    loadDefaultPreset();
}

PresetManager::~PresetManager()
{
    // The shared settings outlive this manager while another instance uses them.
    settingsInterface.reset();
}

juce::File PresetManager::getDefaultUserPresetsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Velmora/Kelvane/Presets");
}

std::optional<kit::presets::Preset> PresetManager::getFactoryDefaultPreset()
{
    // Only the parsed preset is kept; anything else fromBytes reports is discarded.
    return kit::presets::Preset::fromBytes (KelvaneResources::Default_preset,
                                            (size_t) KelvaneResources::Default_presetSize)
        .preset;
}
} // namespace velmora
