#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kit
{
/**
    Opens the host's own context menu for a parameter (automation, MIDI learn and the like),
    where the host offers one. Message thread; the editor outlives the provider.
*/
class HostContextProvider
{
public:
    explicit HostContextProvider (juce::AudioProcessorEditor& editor);

    /** The host's menu for the parameter, or null when the host offers none. */
    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter (const juce::AudioProcessorParameter& parameter) const;

    /** Shows the host's menu for the parameter at the mouse position in the component; returns
        false (and shows nothing) when the host offers none. */
    bool showParameterContextMenu (const juce::AudioProcessorParameter& parameter, const juce::Component& component,
                                   juce::Point<int> positionInComponent) const;

private:
    juce::AudioProcessorEditor& editor;
};
} // namespace kit
