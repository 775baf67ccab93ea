/*
 * Extends the kit file interface so that each saved or resaved preset's JSON also records the
 * hosted plug-in, and so that each preset load hands that record back through onLoadHostedPlugin.
 * Saving goes through buildPresetState, which starts from the manager's own state and adds a
 * "hosted_plugin" object built from one processor snapshot. Loading goes through
 * restoreHostedPlugin, which reads that object back leniently. The constructor subscribes to the
 * manager's preset-change signal, and the destructor disconnects it.
 */
#include "source/engine/presets/PresetFileInterface.h"

#include "source/engine/PluginProcessor.h"
#include "source/engine/hosting/HostedPluginStateCodec.h"
#include "source/engine/presets/PresetManager.h"

namespace velmora
{
namespace
{
    constexpr const char* hostedPluginKey = "hosted_plugin";
    constexpr const char* identifierKey = "file_or_identifier";
    constexpr const char* stateKey = "filterState";

    // Gives an empty string when the key is absent or its value is not a JSON string, so
    // {"file_or_identifier": 5} yields "" rather than throwing from get<std::string>.
    std::string readString (const nlohmann::json& object, const char* key)
    {
        const auto member = object.find (key);
        return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
    }

    // A dynamic_cast to a reference throws std::bad_cast when the manager is of another type.
    PresetManager& getVelmoraPresetManager (PluginProcessor& processor)
    {
        return dynamic_cast<PresetManager&> (processor.getPresetManager());
    }
} // namespace

// velmora::PresetManager emplaces settingsInterface in its constructor, so value() finds it set
// here.
PresetFileInterface::PresetFileInterface (PluginProcessor& processorToUse)
    : kit::presets::FileInterface (processorToUse.getPresetManager(),
                                   &getVelmoraPresetManager (processorToUse).settingsInterface.value())
    , processor (processorToUse)
{
    presetChangedCallback = manager.currentPresetChanged.connect (
        [this] (kit::presets::PresetChangeOrigin origin)
        {
            // Only presets loaded by the user replace the hosted plug-in; announcements with any
            // other origin leave the current instance alone.
            if (origin == kit::presets::PresetChangeOrigin::presetLoad)
                restoreHostedPlugin();
        });
}

PresetFileInterface::~PresetFileInterface()
{
    // Disconnects explicitly, so the lambda capturing this cannot run while the object is being
    // torn down.
    presetChangedCallback.disconnect();
}

void PresetFileInterface::savePreset()
{
    // Without a callback, no state is built at all.
    if (savePresetCallback != nullptr)
        savePresetCallback (buildPresetState());
}

juce::Result PresetFileInterface::resaveCurrentPreset()
{
    return resaveCurrentPresetWithState (buildPresetState());
}

nlohmann::json PresetFileInterface::buildPresetState() const
{
    auto state = manager.getPresetState();
    // Replaces any "hosted_plugin" entry already present in the manager's state.
    state[hostedPluginKey] = buildHostedPluginState();
    return state;
}

nlohmann::json PresetFileInterface::buildHostedPluginState() const
{
    // The identifier and the state both come from this one snapshot, so they describe the same
    // instance.
    const auto hosted = processor.snapshotHostedPlugin();

    auto hostedPlugin = nlohmann::json::object();
    hostedPlugin[identifierKey] = hosted.identifier.toStdString();
    // Without state, the key is left out, and a later restore then passes empty state text.
    if (hosted.state.has_value())
        hostedPlugin[stateKey] = hosted.state->toBase64Encoding().toStdString();

    return hostedPlugin;
}

void PresetFileInterface::restoreHostedPlugin()
{
    const auto* current = manager.getCurrentPreset();
    if (current == nullptr)
        return;

    std::string identifier;
    juce::String stateText;

    const auto& presetState = current->getState();
    // A missing or non-object entry leaves both values empty, but the callback below is still
    // called with them.
    if (const auto hostedPlugin = presetState.find (hostedPluginKey);
        hostedPlugin != presetState.end() && hostedPlugin->is_object())
    {
        identifier = readString (*hostedPlugin, identifierKey);

        const auto encodedState = readString (*hostedPlugin, stateKey);
        stateText = juce::String::fromUTF8 (encodedState.data(), (int) encodedState.size());
        // State text that fails to decode is dropped, so the callback receives either decodable
        // text or nothing.
        if (! decodeHostedPluginState (stateText).has_value())
            stateText = {};
    }

    if (onLoadHostedPlugin != nullptr)
        onLoadHostedPlugin (identifier, stateText);
}
} // namespace velmora
