/*
 * Keeps a plug-in's preset tree, default preset, user preset folder and current preset, and tracks
 * whether parameters moved since the last load. Every load, save and state restore passes through
 * makeCurrent. It applies the state to the parameters with dirty announcements held back, stores
 * the preset, records the counted parameter values, then announces the flag and fires
 * currentPresetChanged. The tree holds factory presets (no file) and user presets (with a file)
 * side by side, so each kind is replaced by filtering on whether a file is set. Writes and deletes
 * must first pass isUserPresetFile, which compares canonical paths.
 */
#include "kit/presets/PresetManager.h"

#include "kit/state/JSONSerializer.h"

#include <filesystem>

namespace kit::presets
{
namespace
{
    // Used when cleaning leaves nothing, for example a name made only of dots or spaces.
    constexpr const char* fallbackPresetFileName = "Preset";

    bool isControlCharacter (juce::juce_wchar character)
    {
        // C0 controls and DEL only; characters from U+0080 up are kept.
        return character < 0x20 || character == 0x7f;
    }

    /** A name that stays one plain file name inside its folder. */
    juce::String makeSafeFileName (const juce::String& presetName)
    {
        juce::String withoutControls;
        for (auto character : presetName)
            if (! isControlCharacter (character))
                withoutControls += character;

        // Also drops folder separators; a leading "." or "~" could name a hidden file, a parent
        // folder or a home folder.
        auto safeName = juce::File::createLegalFileName (withoutControls)
                            .trim()
                            .trimCharactersAtStart (". ~")
                            .trimCharactersAtEnd (". ");

        // Example: ".." loses every character to the trims and is saved as "Preset" plus the
        // extension.
        return safeName.isEmpty() ? juce::String (fallbackPresetFileName) : safeName;
    }

    std::filesystem::path canonicalPath (const juce::File& file)
    {
        std::error_code error;
        // weakly_canonical resolves links and ".." for the part of the path that exists, so a file
        // not yet written still gets a canonical path; any error gives an empty path, which
        // isUserPresetFile refuses.
        auto path = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);
        return error ? std::filesystem::path() : path;
    }
} // namespace

PresetManager::PresetManager (ParamHolder& parameterHolder, NonParamState& nonParameters,
                              ParameterListeners& parameterListeners, const juce::String& presetFileExtension,
                              std::vector<const juce::RangedAudioParameter*> parametersLeavingPresetsClean)
    : parameters (parameterHolder)
    , listeners (parameterListeners)
    , cleanParameters (std::move (parametersLeavingPresetsClean))
    , extension (presetFileExtension)
    , currentPreset ("chowdsp_preset_manager_preset_state",
                     [this] (const nlohmann::json& json) { restoreFromState (json); })
{
    // Both values then travel with the plug-in's saved state; the dirty value queries
    // isPresetDirty at each save.
    nonParameters.addStateValues ({ &currentPreset, &dirtyState });
}

PresetManager::~PresetManager() = default;

void PresetManager::setFactoryPresets (std::vector<Preset> presets)
{
    // Factory presets are told apart from user presets only by having no file, so this drops every
    // fileless preset, a fileless default's tree copy included; defaultPreset keeps its own copy.
    presetTree.removeIf ([] (const Preset& preset) { return preset.getFile() == juce::File(); });
    for (auto& preset : presets)
        presetTree.insert (std::move (preset));
}

void PresetManager::setDefaultPreset (Preset preset)
{
    // Equality ignores the file, so an equal preset already in the tree is kept, with its file,
    // rather than duplicated.
    if (presetTree.find (preset) == nullptr)
        presetTree.insert (preset);

    // A copy, not a pointer into the tree, so later tree changes leave the default intact.
    defaultPreset = *presetTree.find (preset);
}

const Preset* PresetManager::getDefaultPreset() const noexcept
{
    return defaultPreset.has_value() ? &*defaultPreset : nullptr;
}

void PresetManager::loadDefaultPreset()
{
    if (defaultPreset.has_value())
        loadPreset (*defaultPreset);
}

void PresetManager::setUserPresetPath (const juce::File& folder)
{
    userPresetsFolder = folder;
    // An empty File means no folder; loadUserPresets then only clears the user presets.
    if (userPresetsFolder != juce::File() && ! userPresetsFolder.exists())
        userPresetsFolder.createDirectory();

    loadUserPresets();
}

void PresetManager::loadUserPresets()
{
    // Drops every preset that has a file, that is all user presets, before re-reading them.
    presetTree.removeIf ([] (const Preset& preset) { return preset.getFile() != juce::File(); });

    if (! userPresetsFolder.isDirectory())
        return;

    // Only direct children with the extension are read; files that fail to read are skipped
    // without any report.
    for (const auto& file : userPresetsFolder.findChildFiles (juce::File::findFiles, false, "*" + extension))
        if (auto result = Preset::fromFile (file); result.preset.has_value())
            presetTree.insert (std::move (*result.preset));
}

bool PresetManager::isUserPresetFile (const juce::File& file) const
{
    if (file == juce::File() || ! file.hasFileExtension (extension) || ! userPresetsFolder.isDirectory())
        return false;

    const auto folderPath = canonicalPath (userPresetsFolder);
    const auto filePath = canonicalPath (file);
    // Example: with folder /p, the file /p/sub/a.ext has parent /p/sub and is refused, while
    // /p/../p/a.ext canonicalises to /p/a.ext and passes.
    return ! folderPath.empty() && ! filePath.empty() && filePath.parent_path() == folderPath;
}

juce::File PresetManager::getUserPresetFile (const juce::String& presetName) const
{
    // Two names that clean to the same text share one file, so saving one overwrites the other.
    return userPresetsFolder.getChildFile (makeSafeFileName (presetName) + extension);
}

void PresetManager::loadPreset (const Preset& preset)
{
    makeCurrent (preset, PresetChangeOrigin::presetLoad);
}

juce::Result PresetManager::loadPresetFromFile (const juce::File& file)
{
    auto result = Preset::fromFile (file);
    if (! result.preset.has_value())
        return juce::Result::fail (result.error);

    loadPreset (*result.preset);
    return juce::Result::ok();
}

nlohmann::json PresetManager::getPresetState() const
{
    const NonParamState noValues;
    // Element 2 of the serializer's array is the flat list id, value, id, value; the empty
    // non-parameter state keeps other values out.
    const auto pairs = JSONSerializer::toJSON (parameters, noValues)[2];

    auto state = nlohmann::json::object();
    // The pair + 1 < size test skips a trailing id that has no value.
    for (size_t pair = 0; pair + 1 < pairs.size(); pair += 2)
        state[pairs[pair].get<std::string>()] = pairs[pair + 1];
    return state;
}

juce::Result PresetManager::saveUserPreset (const juce::File& file, Preset preset)
{
    // Checked before the folder or the disk is touched.
    if (preset.getName().isEmpty() || preset.getVendor().isEmpty())
        return juce::Result::fail (Preset::missingNameOrVendorError);

    // isUserPresetFile needs the folder to be a directory, so a removed folder is recreated first.
    if (userPresetsFolder != juce::File() && ! userPresetsFolder.exists())
        userPresetsFolder.createDirectory();

    if (! isUserPresetFile (file))
        return juce::Result::fail (notAUserPresetFileError);

    // Set before toFileBytes so the written "preset_file" names the target file.
    preset.setFile (file);
    const auto bytes = preset.toFileBytes();
    if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
        return juce::Result::fail (writeFailedError);

    // The reload puts the written file into the tree; makeCurrent then applies the passed preset,
    // which already carries the file.
    loadUserPresets();
    makeCurrent (std::move (preset), PresetChangeOrigin::presetLoad);
    return juce::Result::ok();
}

juce::Result PresetManager::deleteUserPreset (const Preset& preset)
{
    // Copied by value, because loadUserPresets below may destroy the tree entry that preset refers
    // to; preset is not used after it.
    const auto file = preset.getFile();
    if (! isUserPresetFile (file))
        return juce::Result::fail (notAUserPresetFileError);

    if (! file.deleteFile())
        return juce::Result::fail (deleteFailedError);

    loadUserPresets();

    // Set directly rather than through makeCurrent, so the parameters and remembered values stay
    // as they are and the preset stays current without a file.
    if (const auto* current = getCurrentPreset(); current != nullptr && current->getFile() == file)
    {
        auto withoutFile = *current;
        withoutFile.setFile ({});
        currentPreset.set (std::move (withoutFile));
    }

    return juce::Result::ok();
}

const Preset* PresetManager::getCurrentPreset() const noexcept
{
    return currentPreset.get();
}

bool PresetManager::isPresetDirty() const
{
    // Save threads read loadedValues while the message thread replaces them.
    const std::scoped_lock lock (loadedValuesLock);
    // Compares normalised values exactly; with no current preset the list is empty and the result
    // is false.
    return std::any_of (loadedValues.begin(), loadedValues.end(),
                        [] (const auto& loaded) { return loaded.first->getValue() != loaded.second; });
}

ScopedConnection PresetManager::addPresetDirtyListener (std::function<void (bool isDirty)> listener)
{
    // The parameter listeners are connected once, with the first dirty listener, and then serve
    // all of them.
    if (parameterConnections.empty())
        listenToParameters();

    return presetDirtyChanged.connect (std::move (listener));
}

void PresetManager::listenToParameters()
{
    parameters.doForAllParameters (
        [this] (juce::RangedAudioParameter& parameter, size_t)
        {
            parameterConnections.push_back (listeners.addParameterListener (
                parameter, ParameterListenerThread::MessageThread, [this] { announceDirtyFlag(); }));
        });
}

void PresetManager::announceDirtyFlag()
{
    // During applyParameters every parameter change would otherwise be judged against the old
    // loaded values; makeCurrent announces once afterwards.
    if (applyingPreset)
        return;

    // Listeners hear only changes: two parameter moves that both leave the preset dirty announce
    // once.
    if (const auto dirty = isPresetDirty(); dirty != lastAnnouncedDirty)
    {
        lastAnnouncedDirty = dirty;
        presetDirtyChanged (dirty);
    }
}

void PresetManager::makeCurrent (Preset preset, PresetChangeOrigin origin)
{
    // Order matters: values are applied before they are remembered, so the snapshot holds what the
    // load produced (defaults included), and the announcement after it sees a clean preset.
    applyParameters (preset.getState());
    currentPreset.set (std::move (preset));
    rememberLoadedValues();
    announceDirtyFlag();
    currentPresetChanged (origin);
}

void PresetManager::clearCurrentPreset (PresetChangeOrigin origin)
{
    currentPreset.set (std::nullopt);
    {
        const std::scoped_lock lock (loadedValuesLock);
        // An empty list keeps isPresetDirty false until the next load.
        loadedValues.clear();
    }
    announceDirtyFlag();
    currentPresetChanged (origin);
}

void PresetManager::rememberLoadedValues()
{
    std::vector<std::pair<const juce::RangedAudioParameter*, float>> values;
    parameters.doForAllParameters (
        [this, &values] (const juce::RangedAudioParameter& parameter, size_t)
        {
            // Parameters listed as leaving presets clean are left out, so changing them never
            // makes the preset dirty.
            if (std::find (cleanParameters.begin(), cleanParameters.end(), &parameter) == cleanParameters.end())
                values.emplace_back (&parameter, parameter.getValue());
        });

    const std::scoped_lock lock (loadedValuesLock);
    loadedValues = std::move (values);
}

void PresetManager::applyParameters (const nlohmann::json& presetState)
{
    auto pairs = nlohmann::json::array();
    // Turns the preset's object into the serializer's flat id, value list.
    for (const auto& [id, value] : presetState.items())
    {
        pairs.push_back (id);
        pairs.push_back (value);
    }

    // The state loader's pair rule: named parameters load, the others return to their defaults.
    NonParamState noValues;
    // Restores false when the scope ends, so announcements resume even if loading throws.
    const juce::ScopedValueSetter<bool> applying (applyingPreset, true);
    // Wrapped as a state of this plug-in's version with no non-parameter values, the same array
    // shape getPresetState reads.
    JSONSerializer::fromJSON (nlohmann::json::array ({ JucePlugin_VersionString, nlohmann::json::array(), pairs }),
                              parameters, noValues);
}

void PresetManager::restoreFromState (const nlohmann::json& json)
{
    if (json.is_null())
    {
        clearCurrentPreset (PresetChangeOrigin::stateRestore);
        return;
    }

    auto result = Preset::fromJSON (json);
    // A stored preset that fails to read is ignored and the current preset stays.
    if (! result.preset.has_value())
        return;

    // A stored preset that the manager knows keeps its file, so it can be resaved.
    const auto* known = findKnownPreset (*result.preset);
    makeCurrent (known != nullptr ? *known : std::move (*result.preset), PresetChangeOrigin::stateRestore);
}

const Preset* PresetManager::findKnownPreset (const Preset& preset) const
{
    if (const auto* inTree = presetTree.find (preset))
        return inTree;
    // The default is checked too, since setFactoryPresets may have removed its copy from the tree.
    return defaultPreset.has_value() && *defaultPreset == preset ? &*defaultPreset : nullptr;
}
} // namespace kit::presets
