#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit::presets
{
/**
    The preset bar's name field: a text editor that keeps the keyboard focus it was given.

    When a window manager activates the window again (after a menu closes, say), JUCE's window
    hands the focus back to the component that had it when the window last lost it, without
    telling the component that has it now. The field would then stay on screen, believing it has
    the focus, while typing went elsewhere. It notices the silent move and takes the focus back.
    A focus it is told it lost (a click elsewhere, another window) it leaves alone.
*/
class PresetNameEditor : public juce::TextEditor, private juce::FocusChangeListener
{
public:
    PresetNameEditor();
    ~PresetNameEditor() override;

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    // Between being told it gained the focus and being told it lost it.
    bool toldItHasFocus = false;

    JUCE_DECLARE_NON_COPYABLE (PresetNameEditor)
};
} // namespace kit::presets
