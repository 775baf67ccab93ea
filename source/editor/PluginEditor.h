#pragma once

#include "kit/gui/HostContextProvider.h"
#include "source/editor/FootbarComponent.h"
#include "source/editor/OpeningSizeHold.h"
#include "source/editor/ParamFocusComponent.h"
#include "source/editor/ParamHarmonicsComponent.h"
#include "source/editor/ParamMixComponent.h"
#include "source/editor/PluginDocumentWindow.h"
#include "source/editor/PluginLoaderComponent.h"
#include "source/editor/ToolbarComponent.h"
#include "source/editor/eq/EQEditor.h"
#include "source/editor/lnf/DefaultLookScope.h"

namespace velmora
{
class EditorController;

/**
    The effect's window: the toolbar, the equaliser editor, the row of three panels, the footbar
    and, while the plug-in list is shown, the plug-in loader over the right 400 pixels above the
    panel row.

    It keeps its size in `editor_bounds` (and follows that value when a restored state changes
    it), except the passing sizes that the windows around it go through while it opens
    (`OpeningSizeHold`), where it asks for the size it opened at again. It writes the hosted
    plug-in's identity when the user or a preset picks a plug-in, and shows the hosted plug-in's
    own editor in a separate window. Message thread.
*/
class PluginEditor : public juce::AudioProcessorEditor, public PluginManager::Listener
{
public:
    explicit PluginEditor (PluginProcessor& processorToEdit);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    /** Empties the hosted slot and the plug-in window. */
    void clearActivePlugin();

    /** Shows the new hosted instance's editor in the plug-in window, or empties the window. */
    void hostedPluginChanged (juce::AudioPluginInstance* instance) override;

    /** The window sizes a person can drag to, and that a stored size is brought within. The
        smallest shows every control, list shown or not (the mix panel ends at x 1147, the preset
        bar at 755 while the loader takes the right 400; the toolbar, 205 pixels of equaliser
        editor, the panel row and the footbar need 480); the largest keeps the window inside what
        X servers and graphics drivers accept. */
    static constexpr int minimumWidth = 1160;
    static constexpr int minimumHeight = 480;
    static constexpr int maximumSize = 8192;

    /** The size a stored `editor_bounds` opens at: within the limits above. */
    static juce::Point<int> usableSize (juce::Point<int> storedSize);

private:
    friend class EditorController;
    friend class ToolbarComponent;

    /** Makes the plug-in with this identifier the hosted one, with the given state (memory-block
        base-64 text, empty for none). The identifier already hosted changes nothing; another
        empties the slot at once and writes the new identity one message-loop turn later. */
    void updateNewActivePlugin (const juce::String& fileOrIdentifier, const juce::String& state);

    /** The hosted instance still hands out the editor that the window retired, until that
        editor's posted deletion runs: a new one is asked for then, while the instance is still
        hosted and the window still empty. */
    void showHostedEditorOnceRetiredOneIsGone();

    /** Follows a changed `editor_bounds` (a restored state). */
    void restoreEditorSize();

    bool isPluginListShown() const;

    lnf::DefaultLookScope lookScope;
    PluginProcessor& pluginProcessor;
    kit::HostContextProvider hostContextProvider { *this };
    OpeningSizeHold openingSizeHold { { minimumWidth, minimumHeight } };

public:
    // The children, in the order they are built; the controller and the tests reach them here.
    ToolbarComponent toolbar;
    FootbarComponent footbar;
    eq::EQEditor eqEditor;
    ParamFocusComponent paramFocus;
    ParamHarmonicsComponent paramHarmonics;
    ParamMixComponent paramMix;
    PluginLoaderComponent pluginLoader;
    PluginDocumentWindow pluginWindow;

    /** The behaviour across the children; null while the constructor runs. */
    EditorController* getController() const noexcept { return controller.get(); }

private:
    kit::ScopedConnection editorBoundsConnection;
    std::unique_ptr<EditorController> controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
} // namespace velmora
