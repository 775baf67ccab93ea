#pragma once

#include "kit/presets/CurrentPresetState.h"
#include "kit/presets/PresetDirtyState.h"
#include "kit/presets/PresetTree.h"
#include "kit/state/NonParamState.h"
#include "kit/state/ParamHolder.h"
#include "kit/state/ParameterListeners.h"
#include "kit/state/Signal.h"

#include <mutex>

namespace kit::presets
{
/** Why the current preset changed. */
enum class PresetChangeOrigin
{
    /** A preset was loaded or saved. */
    presetLoad,
    /** A saved plug-in state named it (or named none). */
    stateRestore
};

/**
    A plug-in's presets: the factory presets, the default preset, the user presets read from the
    user preset folder, the current preset and whether the parameters changed since it was loaded.

    Loading a preset sets every parameter its state names (a parameter it does not name goes back
    to its default), makes it current and fires currentPresetChanged. The preset is dirty while a
    parameter differs from the value the load gave it; the parameters given as leaving presets
    clean never count.

    The manager adds two values to the plug-in's non-parameter state: the current preset
    ("chowdsp_preset_manager_preset_state") and the dirty flag ("chowdsp_is_preset_dirty"). A state
    restore loads the stored preset (announced as PresetChangeOrigin::stateRestore); the state's
    own parameter values then give the flag back.

    Only files directly inside the user preset folder, with the preset extension, are ever written
    or deleted. Used on the message thread, while the plug-in state exists; it may be built on
    another thread that stands in for it (a VST3 host's thread), before any other use.
*/
class PresetManager
{
public:
    /** For a PluginStateImpl (anything with params, nonParams and getParameterListeners()). */
    template <typename PluginStateType>
    PresetManager (PluginStateType& pluginState, const juce::String& presetFileExtension,
                   std::vector<const juce::RangedAudioParameter*> parametersLeavingPresetsClean = {})
        : PresetManager (pluginState.params, pluginState.nonParams, pluginState.getParameterListeners(),
                         presetFileExtension, std::move (parametersLeavingPresetsClean))
    {
    }

    PresetManager (ParamHolder& parameters, NonParamState& nonParameters, ParameterListeners& parameterListeners,
                   const juce::String& presetFileExtension,
                   std::vector<const juce::RangedAudioParameter*> parametersLeavingPresetsClean);

    virtual ~PresetManager();

    static constexpr const char* notAUserPresetFileError = "Preset file is not in the user preset folder!";
    static constexpr const char* writeFailedError = "Preset file could not be written!";
    static constexpr const char* deleteFailedError = "Preset file could not be deleted!";

    const juce::String& getPresetFileExtension() const noexcept { return extension; }
    PresetTree& getPresetTree() noexcept { return presetTree; }

    /** Replaces the factory presets in the tree. */
    void setFactoryPresets (std::vector<Preset> presets);

    /** The tree's copy of an equal preset becomes the default, or the preset is inserted. */
    void setDefaultPreset (Preset preset);
    const Preset* getDefaultPreset() const noexcept;
    void loadDefaultPreset();

    /** Uses this folder for user presets: creates it when nothing is there (a file in its place
        is left alone) and reads its presets. */
    void setUserPresetPath (const juce::File& folder);
    const juce::File& getUserPresetPath() const noexcept { return userPresetsFolder; }

    /** Re-reads the user presets (every readable preset file directly in the folder). */
    void loadUserPresets();

    /** True for a file directly inside the user preset folder with the preset extension, once
        links are resolved. */
    bool isUserPresetFile (const juce::File& file) const;

    /** Where a user preset of this name is saved: a file name made safe (no folder separators,
        no leading dots, never empty) directly inside the user preset folder. */
    juce::File getUserPresetFile (const juce::String& presetName) const;

    void loadPreset (const Preset& preset);

    /** Loads a preset file from anywhere; a refused file leaves the current preset as it was. */
    juce::Result loadPresetFromFile (const juce::File& file);

    /** The parameters' current values as a preset state: one member per parameter id. */
    nlohmann::json getPresetState() const;

    /** Writes the preset to a user preset file, re-reads the user presets and makes it current.
        Refused for a file that isUserPresetFile() refuses. The folder is created again when
        it has gone. */
    juce::Result saveUserPreset (const juce::File& file, Preset preset);

    /** Deletes a user preset's file and re-reads the user presets. A current preset that lived
        in that file stays current, without a file. */
    juce::Result deleteUserPreset (const Preset& preset);

    /** The current preset, or null; valid until the current preset next changes. */
    const Preset* getCurrentPreset() const noexcept;

    /** Whether a parameter differs from the value the current preset's load gave it. Any thread. */
    bool isPresetDirty() const;

    /** Calls listener with the new flag whenever the dirty flag changes. Message thread. */
    [[nodiscard]] ScopedConnection addPresetDirtyListener (std::function<void (bool isDirty)> listener);

    /** Fires after the current preset changed (or was set again), with what changed it. */
    Signal<PresetChangeOrigin> currentPresetChanged;

private:
    void makeCurrent (Preset preset, PresetChangeOrigin origin);
    void applyParameters (const nlohmann::json& presetState);
    void restoreFromState (const nlohmann::json& json);
    void clearCurrentPreset (PresetChangeOrigin origin);
    void rememberLoadedValues();
    void listenToParameters();
    void announceDirtyFlag();
    const Preset* findKnownPreset (const Preset& preset) const;

    ParamHolder& parameters;
    ParameterListeners& listeners;
    const std::vector<const juce::RangedAudioParameter*> cleanParameters;
    const juce::String extension;
    PresetTree presetTree;
    std::optional<Preset> defaultPreset;
    juce::File userPresetsFolder;

    CurrentPresetState currentPreset;
    PresetDirtyState dirtyState { "chowdsp_is_preset_dirty", [this] { return isPresetDirty(); } };

    // The counted parameters' values right after the current preset was applied (none without
    // a current preset). Written on the message thread, read on any thread that saves.
    mutable std::mutex loadedValuesLock;
    std::vector<std::pair<const juce::RangedAudioParameter*, float>> loadedValues;

    // Message thread: the dirty flag's listeners, and the parameter listeners that drive them
    // (connected with the first of them).
    Signal<bool> presetDirtyChanged;
    std::vector<ScopedConnection> parameterConnections;
    bool lastAnnouncedDirty = false;
    bool applyingPreset = false;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
} // namespace kit::presets
