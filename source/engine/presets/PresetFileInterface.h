#pragma once

#include "kit/presets/FileInterface.h"
#include "kit/state/ScopedConnection.h"

#include <functional>
#include <string>

namespace velmora
{
class PluginProcessor;

/**
    The preset bar's file interface: every preset it saves carries the hosted plug-in under
    "hosted_plugin" ("file_or_identifier", and "filterState" while the hosted instance is that
    plug-in), and whenever a preset is loaded or saved it hands that preset's hosted plug-in to
    onLoadHostedPlugin. Lives with the editor, so presets bring their hosted plug-in only while
    the editor is open.

    A state restore also makes its stored preset current; that announcement is not passed on, so
    the hosted plug-in that the restored state itself names stays. Message thread.
*/
class PresetFileInterface : public kit::presets::FileInterface
{
public:
    /** The processor's preset manager must be a velmora::PresetManager. */
    explicit PresetFileInterface (PluginProcessor& processor);
    ~PresetFileInterface() override;

    void savePreset() override;
    juce::Result resaveCurrentPreset() override;

    /** "file_or_identifier" (always) and "filterState" (while the hosted instance is the plug-in
        that identifier names; see PluginProcessor::snapshotHostedPlugin). */
    nlohmann::json buildHostedPluginState() const;

    /** Hands the current preset's hosted plug-in to onLoadHostedPlugin: its identifier and state
        text, each empty when the preset has none (or one that is not a string, or state text
        that does not decode). Does nothing without a current preset. */
    void restoreHostedPlugin();

    /** Receives the hosted plug-in's file or identifier (UTF-8) and its state text. */
    std::function<void (const std::string& fileOrIdentifier, const juce::String& state)> onLoadHostedPlugin;

private:
    nlohmann::json buildPresetState() const;

    PluginProcessor& processor;
    kit::ScopedConnection presetChangedCallback;
};
} // namespace velmora
