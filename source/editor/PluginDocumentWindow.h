#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora
{
/**
    The separate window that shows the hosted plug-in's own editor. It is on the desktop (hidden)
    from its construction, kept above other windows, with the native title bar; it keeps the
    native window it was made with for its whole life, since a plug-in's editor inside does not
    survive a new one. It owns the editor it shows and fits itself to it; its close button only
    hides it. The editor's embedded windows reach it only through EmbeddedWindowResizes while it
    is shown; one that leaves the window is deleted by a posted message or at once (see
    RetiredHostedEditors), and its plug-in lives at least as long. Message thread.
*/
class PluginDocumentWindow : public juce::DocumentWindow
{
public:
    PluginDocumentWindow();
    ~PluginDocumentWindow() override;

    /** Shows the editor of the plug-in that the node holds, in place of the editor shown so far. */
    void setHostedEditor (std::unique_ptr<juce::AudioProcessorEditor> editor,
                          juce::AudioProcessorGraph::Node::Ptr plugin);

    /** Empties the window; its visibility does not change. */
    void clearHostedEditor();

    /** Empties the window and deletes its editor at once, before the plug-in can go. */
    void deleteHostedEditorNow();

    void closeButtonPressed() override;
    void visibilityChanged() override;

private:
    std::unique_ptr<juce::AudioProcessorEditor> hostedEditor;
    juce::AudioProcessorGraph::Node::Ptr hostedPlugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginDocumentWindow)
};
} // namespace velmora
