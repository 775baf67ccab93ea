#include "source/editor/PluginDocumentWindow.h"

#include "source/editor/EmbeddedWindowResizes.h"
#include "source/editor/RetiredHostedEditors.h"
#include "source/editor/WindowManagerStates.h"

namespace velmora
{
PluginDocumentWindow::PluginDocumentWindow()
    : juce::DocumentWindow ("Plugin", juce::Colours::black, juce::DocumentWindow::allButtons, false)
{
    // Switching to the native title bar on the desktop makes JUCE 7.0.5 recreate the window and
    // bring it to the front, which maps it on X although it stays hidden to JUCE: a stray empty
    // window beside the editor. Switched before the window goes on the desktop, it stays unmapped.
    setUsingNativeTitleBar (true);

    // Kept on top from the start, for good. JUCE 7.0.5 on Linux changes that state only by making
    // the native window anew, and its VST hosting closes an editor in the window after the old
    // window has gone: a plug-in that then asks about its own window meets an X error, which ends
    // a host that treats X errors as fatal. Nothing may make the native window anew while an
    // editor is in it, so the window's style never changes once it is on the desktop.
    setAlwaysOnTop (true);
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
    // Before the event loop turns: the embedded window's first resize comes in a later turn.
    EmbeddedWindowResizes::watch (*hostedEditor);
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
    RetiredHostedEditors::deleteNow (std::move (hostedEditor), std::move (hostedPlugin));
}

void PluginDocumentWindow::closeButtonPressed()
{
    setVisible (false);
}

void PluginDocumentWindow::visibilityChanged()
{
    // Runs before JUCE maps the window: a window manager forgets that a window is kept on top
    // when the window leaves the screen, and reads it again when it maps the window. Shown again
    // right after it was hidden, the window may be mapped before the window manager has done
    // forgetting: asked once more when it is mapped, the manager keeps it on top all the same.
    if (auto* peer = getPeer(); peer != nullptr && isVisible())
    {
        WindowManagerStates::writeBeforeMapping (*peer);
        juce::MessageManager::callAsync (
            [safeThis = juce::Component::SafePointer<PluginDocumentWindow> (this)]
            {
                if (safeThis != nullptr && safeThis->isVisible())
                    if (auto* mappedPeer = safeThis->getPeer())
                        WindowManagerStates::askToKeepAbove (*mappedPeer);
            });
    }

    juce::DocumentWindow::visibilityChanged();
}
} // namespace velmora
