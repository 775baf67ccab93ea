#include "source/editor/PluginDocumentWindow.h"

#include "source/editor/RetiredHostedEditors.h"

namespace velmora
{
PluginDocumentWindow::PluginDocumentWindow()
    : juce::DocumentWindow ("Plugin", juce::Colours::black, juce::DocumentWindow::allButtons, false)
{
    // Switching to the native title bar on the desktop makes JUCE 7.0.5 recreate the window and
    // bring it to the front, which maps it on X although it stays hidden to JUCE: a stray empty
    // window beside the editor. Switched before the window goes on the desktop, it stays unmapped.
    setUsingNativeTitleBar (true);
    addToDesktop();
}

PluginDocumentWindow::~PluginDocumentWindow()
{
    clearHostedEditor();
}

void PluginDocumentWindow::setHostedEditor (std::unique_ptr<juce::AudioProcessorEditor> editor,
                                            juce::AudioProcessorGraph::Node::Ptr plugin)
{
    // A plug-in hands out the editor it already has while that one lives.
    if (editor == hostedEditor)
    {
        editor.release();
        return;
    }

    clearHostedEditor();
    hostedEditor = std::move (editor);
    hostedPlugin = std::move (plugin);
    setContentNonOwned (hostedEditor.get(), true);
}

void PluginDocumentWindow::clearHostedEditor()
{
    clearContentComponent();
    RetiredHostedEditors::retire (std::move (hostedEditor), std::move (hostedPlugin));
}

void PluginDocumentWindow::deleteHostedEditorNow()
{
    clearContentComponent();
    RetiredHostedEditors::deleteAfterWaitingMessages (std::move (hostedEditor), std::move (hostedPlugin));
}

void PluginDocumentWindow::closeButtonPressed()
{
    setVisible (false);

    // A window manager forgets the states of a window taken off the screen, being kept on top
    // among them, and JUCE gives them only to a new desktop window: a fresh one, hidden, comes
    // back on top when it is shown again.
    removeFromDesktop();
    addToDesktop();
}
} // namespace velmora
