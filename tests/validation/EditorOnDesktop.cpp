#include "validation/EditorOnDesktop.h"

#include "support/MessageLoop.h"

namespace kelvane::test
{
EditorOnDesktop::EditorOnDesktop (juce::AudioProcessor& plugin)
    : editor (plugin.createEditorIfNeeded())
{
    if (editor == nullptr)
        return;

    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
}

// JUCE 7.0.5's embedding of a plug-in's X window answers each resize of that window with a
// message that holds a raw pointer to the embedding (juce_linux_XEmbedComponent.cpp:546). A host
// that deletes the editor while such a message waits has it read freed memory, so this host first
// takes the window off the screen and lets the waiting messages run.
EditorOnDesktop::~EditorOnDesktop()
{
    if (editor == nullptr)
        return;

    editor->removeFromDesktop();
    runMessageLoop (100);
}

bool EditorOnDesktop::waitForSize (int width, int height) const
{
    // A bound for sanitized builds on busy cores; a normal run takes a fraction of a second.
    constexpr int waitMilliseconds = 30000;
    return runMessageLoopUntil ([&] { return editor->getWidth() == width && editor->getHeight() == height; },
                                waitMilliseconds);
}
} // namespace kelvane::test
