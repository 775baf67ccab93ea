#include "source/editor/PluginEditor.h"

#include "source/editor/EditorController.h"
#include "source/editor/EditorLayout.h"
#include "source/editor/RetiredHostedEditors.h"
#include "source/editor/lnf/Colours.h"

namespace velmora
{
PluginEditor::PluginEditor (PluginProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , pluginProcessor (processorToEdit)
    , toolbar (processorToEdit)
    , eqEditor (processorToEdit, &hostContextProvider)
    , paramFocus (processorToEdit.getState())
    , paramHarmonics (processorToEdit.getState())
    , paramMix (processorToEdit.getState())
    , pluginLoader (processorToEdit.pluginManager->formatManager, processorToEdit.pluginManager->knownPluginList,
                    &processorToEdit.pluginManager->getScanningProcess())
{
    for (auto* child : std::initializer_list<juce::Component*> { &toolbar, &footbar, &eqEditor, &paramFocus,
                                                                 &paramHarmonics, &paramMix, &pluginLoader })
        addAndMakeVisible (child);

    pluginLoader.onPluginSelected = [this] (const juce::PluginDescription& description)
    { updateNewActivePlugin (description.fileOrIdentifier, {}); };

    setResizable (true, true);

    // The first layout runs before the controller exists, so it reserves the loader's area.
    const auto size = usableSize (pluginProcessor.getState().nonParams.editorBounds.get());
    setSize (size.x, size.y);
    // After the size: the limits constrain the size the editor has at that moment.
    setResizeLimits (minimumWidth, minimumHeight, maximumSize, maximumSize);

    editorBoundsConnection =
        pluginProcessor.getState().nonParams.editorBounds.changeSignal.connect ([this] { restoreEditorSize(); });
    controller = std::make_unique<EditorController> (this);
    pluginProcessor.pluginManager->listeners.add (this);
}

PluginEditor::~PluginEditor()
{
    pluginProcessor.pluginManager->listeners.remove (this);

    // Inside a VST3 the effect's message thread moves to a thread of the plug-in's own once its
    // editor has gone, and a posted deletion would run there. A hosted JUCE plug-in's editor
    // deleted there waits for that plug-in's message thread, still the host's, while the thread
    // that would serve it is the one waiting. So every hosted editor goes now, on the host's
    // thread: the one in the window and those whose posted deletion has not run yet. No waiting
    // message can reach them (EmbeddedWindowResizes), so nothing needs to run first. Off the
    // message thread (a host that closes the editor elsewhere, under the lock) the editor is
    // retired as on the other paths.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        pluginWindow.deleteHostedEditorNow();
        RetiredHostedEditors::deleteRetiredEditorsNow();
    }
    else
    {
        pluginWindow.clearHostedEditor();
    }
}

juce::Point<int> PluginEditor::usableSize (juce::Point<int> storedSize)
{
    return { juce::jlimit (minimumWidth, maximumSize, storedSize.x),
             juce::jlimit (minimumHeight, maximumSize, storedSize.y) };
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (colours::background);
    g.setColour (colours::separator);
    g.fillRect (0, getHeight() - EditorLayout::ruleDistanceFromBottom, getWidth(), 1);
}

bool PluginEditor::isPluginListShown() const
{
    // The loader's own state, not whether it is on screen: an editor off the desktop or
    // minimised would otherwise count as hiding the list.
    return controller == nullptr || pluginLoader.closeButton.isVisible();
}

void PluginEditor::resized()
{
    const auto layout = EditorLayout::compute (getWidth(), getHeight(), isPluginListShown());
    footbar.setBounds (layout.footbar);
    pluginLoader.setBounds (layout.pluginLoader);
    toolbar.setBounds (layout.toolbar);
    paramFocus.setBounds (layout.paramFocus);
    paramHarmonics.setBounds (layout.paramHarmonics);
    paramMix.setBounds (layout.paramMix);
    eqEditor.setBounds (layout.eqEditor);

    const juce::Point<int> size { getWidth(), getHeight() };
    if (openingSizeHold.isPassingSize (size, usableSize (pluginProcessor.getState().nonParams.editorBounds.get())))
    {
        // Asked for later: a wrapper that is resizing the editor to its host's window does not
        // hear of a size the editor takes meanwhile.
        juce::MessageManager::callAsync (
            [safeThis = juce::Component::SafePointer<PluginEditor> (this)]
            {
                if (safeThis != nullptr)
                    safeThis->restoreEditorSize();
            });
        return;
    }

    // A window squeezed to nothing (a host's odd call) is not worth keeping.
    if (size.x > 0 && size.y > 0)
        pluginProcessor.getState().nonParams.editorBounds.set (size);
}

void PluginEditor::parentHierarchyChanged()
{
    openingSizeHold.editorPeerChanged (getPeer());
}

void PluginEditor::restoreEditorSize()
{
    const auto stored = pluginProcessor.getState().nonParams.editorBounds.get();
    if (stored == juce::Point<int> { getWidth(), getHeight() })
        return;

    const auto size = usableSize (stored);
    setSize (size.x, size.y);

    // A stored size outside the limits may give the size the editor has already, which runs no
    // layout: store the size it opened at all the same.
    pluginProcessor.getState().nonParams.editorBounds.set (size);
}

void PluginEditor::clearActivePlugin()
{
    pluginWindow.clearHostedEditor();
    pluginProcessor.getState().nonParams.setHostedPlugin ({}, {});
}

void PluginEditor::updateNewActivePlugin (const juce::String& fileOrIdentifier, const juce::String& state)
{
    // Writing the same identifier would reload nothing, and writing its state would replace the
    // stored state of a plug-in that is named but not loaded (one missing from the list).
    if (fileOrIdentifier == pluginProcessor.getState().nonParams.hostedPluginIdentifier.get())
        return;

    clearActivePlugin();
    if (fileOrIdentifier.isEmpty())
        return;

    // One turn later, behind the unload that emptying the identity has posted. The state goes
    // first, so the load that the identifier starts finds it. A window closed meanwhile drops it.
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<PluginEditor> (this), fileOrIdentifier, state]
        {
            if (safeThis == nullptr)
                return;

            safeThis->pluginProcessor.getState().nonParams.setHostedPlugin (fileOrIdentifier, state);
        });
}

void PluginEditor::hostedPluginChanged (juce::AudioPluginInstance* instance)
{
    juce::AudioProcessorEditor* hostedEditor = nullptr;
    if (instance != nullptr)
        if (auto* hosted = pluginProcessor.getHostedPluginInstance(); hosted != nullptr && hosted->hasEditor())
            hostedEditor = hosted->createEditorIfNeeded();

    if (hostedEditor == nullptr)
    {
        pluginWindow.clearHostedEditor();
        return;
    }

    if (RetiredHostedEditors::isRetired (*hostedEditor))
    {
        showHostedEditorOnceRetiredOneIsGone();
        return;
    }

    // The window is kept on top from its construction: asked for here, after the editor is in it,
    // JUCE would make its native window anew.
    pluginWindow.setHostedEditor (std::unique_ptr<juce::AudioProcessorEditor> (hostedEditor),
                                  pluginProcessor.getHostedPluginNode());
    pluginWindow.setVisible (true);
}

void PluginEditor::showHostedEditorOnceRetiredOneIsGone()
{
    // The retired editor's deletion was posted before this call, so it has run by then; an
    // instance that was leaving (DEACTIVATE, another plug-in chosen) has been unloaded too.
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<PluginEditor> (this)]
        {
            auto* editor = safeThis.getComponent();
            if (editor == nullptr || editor->pluginWindow.getContentComponent() != nullptr)
                return;

            if (auto* instance = editor->pluginProcessor.getHostedPluginInstance())
                editor->hostedPluginChanged (instance);
        });
}
} // namespace velmora

juce::AudioProcessorEditor* velmora::PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}
