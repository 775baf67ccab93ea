#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kit
{
/**
    The host's context menus for the parameters of an editor's processor: the menus a host offers
    for automation and other actions on one parameter. Hosts without such menus (and the standalone
    program) offer none. Message thread; lives no longer than its editor.
*/
class HostContextProvider
{
public:
    explicit HostContextProvider (juce::AudioProcessorEditor& editor);

    /** The host's menu for the parameter, or null when the host offers none. */
    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter (const juce::AudioProcessorParameter& parameter) const;

private:
    juce::AudioProcessorEditor& editor;
};
} // namespace kit
