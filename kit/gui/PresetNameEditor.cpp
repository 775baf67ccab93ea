#include "kit/gui/PresetNameEditor.h"

namespace kit::presets
{
PresetNameEditor::PresetNameEditor()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

PresetNameEditor::~PresetNameEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void PresetNameEditor::focusGained (FocusChangeType cause)
{
    toldItHasFocus = true;
    juce::TextEditor::focusGained (cause);
}

void PresetNameEditor::focusLost (FocusChangeType cause)
{
    toldItHasFocus = false;
    juce::TextEditor::focusLost (cause);
}

void PresetNameEditor::globalFocusChanged (juce::Component* focusedComponent)
{
    // Only a move inside this window can be the silent one: focus that went to another window, or
    // to none, was taken away with notice.
    const auto movedWithinWindow = focusedComponent != nullptr && focusedComponent != this &&
                                   focusedComponent->getTopLevelComponent() == getTopLevelComponent();
    if (toldItHasFocus && movedWithinWindow && isShowing())
        grabKeyboardFocus();
}
} // namespace kit::presets
