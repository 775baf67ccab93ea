#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvane::test
{
/** A plug-in's editor as a host shows it: in a window of the host's own on the desktop. Holds
    no editor when the plug-in gives none. Message thread. */
class EditorOnDesktop
{
public:
    explicit EditorOnDesktop (juce::AudioProcessor& plugin);
    ~EditorOnDesktop();

    juce::AudioProcessorEditor* get() const { return editor.get(); }

    /** Runs the message loop until the editor has the given size; returns whether it came to
        have it. */
    bool waitForSize (int width, int height) const;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (EditorOnDesktop)
};
} // namespace kelvane::test
