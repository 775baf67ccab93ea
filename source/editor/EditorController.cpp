/*
 * Connects the editor's children. The loader and toolbar buttons get onClick actions. Five switch
 * buttons are listened to, and each click re-applies the enable rules it affects. The rules chain:
 * updateAutoGainState calls updateHarmonicsState, which calls updateSmoothingState. The
 * constructor applies the rules once and starts a one-shot timer that restores the stored hosted
 * plug-in and hides the list. The destructor detaches everything it attached.
 */
#include "source/editor/EditorController.h"

#include "source/editor/PluginEditor.h"

namespace velmora
{
EditorController::EditorController (PluginEditor* editorToControl)
    : editor (editorToControl)
{
    auto& loader = editor->pluginLoader;
    loader.openButton.onClick = [this] { openPluginWindow(); };
    loader.deactivateButton.onClick = [this] { deactivatePlugin(); };
    editor->toolbar.pluginsButton.onClick = [this] { showPluginList (true); };
    loader.closeButton.onClick = [this] { showPluginList (false); };

    // A listener adds to the type buttons' own onClick (which writes the parameter) instead of
    // replacing it.
    for (auto* button : listenedButtons())
        button->addListener (this);

    // The enabled states start in line with the buttons as they stand.
    updateBypassState();
    updateHarmonicsState();
    updateAutoGainState();
    startTimer (startDelayMilliseconds);
}

EditorController::~EditorController()
{
    for (auto* button : listenedButtons())
        button->removeListener (this);

    // These lambdas capture this, so they are cleared before the controller is freed.
    for (auto* button : clickActionButtons())
        button->onClick = nullptr;
}

// The constructor and destructor both read this one list, so every addListener has its matching
// removeListener.
std::vector<juce::Button*> EditorController::listenedButtons() const
{
    auto& harmonics = editor->paramHarmonics;
    return { &editor->toolbar.bypassButton, &harmonics.harmonicsPower.button, &harmonics.autoGainPower.button,
             &harmonics.autoGainTypeSelector.sustainButton, &harmonics.autoGainTypeSelector.transientButton };
}

std::vector<juce::Button*> EditorController::clickActionButtons() const
{
    auto& loader = editor->pluginLoader;
    return { &loader.openButton, &loader.deactivateButton, &loader.closeButton, &editor->toolbar.pluginsButton };
}

void EditorController::buttonClicked (juce::Button* button)
{
    auto& harmonics = editor->paramHarmonics;

    if (button == &editor->toolbar.bypassButton)
        updateBypassState();
    else if (button == &harmonics.harmonicsPower.button)
        updateHarmonicsState();
    else if (button == &harmonics.autoGainPower.button)
        updateAutoGainState();
    else if (button == &harmonics.autoGainTypeSelector.sustainButton ||
             button == &harmonics.autoGainTypeSelector.transientButton)
        updateSmoothingState();
}

void EditorController::updateBypassState()
{
    // The bypass button's toggle state is used directly as the enabled flag, for every listed
    // component.
    const auto on = editor->toolbar.bypassButton.getToggleState();
    for (auto* component : std::initializer_list<juce::Component*> {
             &editor->eqEditor, &editor->paramFocus, &editor->paramHarmonics, &editor->paramMix, &editor->pluginLoader,
             &editor->toolbar.pluginsButton })
        component->setEnabled (on);
}

void EditorController::updateHarmonicsState()
{
    // Smoothing is settled first, because it also depends on the auto gain switch read below.
    updateSmoothingState();

    auto& harmonics = editor->paramHarmonics;
    const auto harmonicsOn = harmonics.harmonicsPower.button.getToggleState();
    // The type selector follows only the auto gain switch, while the label and the switch itself
    // follow the harmonics switch.
    harmonics.autoGainTypeSelector.setEnabled (harmonics.autoGainPower.button.getToggleState());
    harmonics.autoGainLabel.setEnabled (harmonicsOn);
    harmonics.autoGainPower.button.setEnabled (harmonicsOn);
}

void EditorController::updateAutoGainState()
{
    updateHarmonicsState();
}

void EditorController::updateSmoothingState()
{
    auto& harmonics = editor->paramHarmonics;
    // Smoothing is enabled only when auto gain is on and Sustain is chosen. Choosing Transient
    // disables it.
    harmonics.smoothingSelector.setEnabled (harmonics.autoGainPower.button.getToggleState() &&
                                            harmonics.autoGainTypeSelector.sustainButton.getToggleState());
}

void EditorController::showPluginList (bool show)
{
    auto& loader = editor->pluginLoader;
    loader.openButton.setVisible (show);
    loader.deactivateButton.setVisible (show);
    // The PLUGINS button is visible exactly when the list is hidden, so one of the two controls is
    // always offered.
    editor->toolbar.pluginsButton.setVisible (! show);
    loader.closeButton.setVisible (show);
    // The editor lays out its children again to match the new visibility.
    editor->resized();
}

void EditorController::openPluginWindow()
{
    auto* instance = editor->pluginProcessor.getHostedPluginInstance();
    if (instance == nullptr)
    {
        editor->pluginLoader.loadSelectedPlugin();
        return;
    }

    auto& window = editor->pluginWindow;
    // A window without content gets the hosted instance's content through hostedPluginChanged
    // before it is shown.
    if (window.getContentComponent() == nullptr)
        editor->hostedPluginChanged (instance);

    window.setVisible (true);
    window.toFront (true);
}

void EditorController::deactivatePlugin()
{
    editor->clearActivePlugin();
}

void EditorController::timerCallback()
{
    // Stopping the timer first makes the callback run only once.
    stopTimer();

    const auto& nonParams = editor->pluginProcessor.getState().nonParams;
    // With an empty identifier, nothing is restored, but the list is still hidden.
    if (const auto identifier = nonParams.hostedPluginIdentifier.get(); identifier.isNotEmpty())
        editor->updateNewActivePlugin (identifier, nonParams.hostedPluginState.get());

    showPluginList (false);
}
} // namespace velmora
