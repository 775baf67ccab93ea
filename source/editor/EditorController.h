#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
class PluginEditor;

/**
    The editor window's behaviour that spans several of its children: the actions of the
    loader's OPEN, DEACTIVATE and CLOSE buttons and of the toolbar's PLUGINS button, showing and
    hiding the plug-in list, and the enable rules that follow the effect's switches.

    100 ms after it is made it re-applies the stored hosted plug-in once and hides the list.
    Created at the end of the editor's constructor and destroyed first when the editor goes; it
    takes its listeners and click actions off the buttons before it dies. Message thread.
*/
class EditorController : private juce::Button::Listener, private juce::Timer
{
public:
    explicit EditorController (PluginEditor* editor);
    ~EditorController() override;

    /** Shows or hides the plug-in list, then lays the window out again. */
    void showPluginList (bool show);

    /** OPEN: with no plug-in hosted, loads the selected row; otherwise brings back the hosted
        plug-in's window, in front. */
    void openPluginWindow();

    /** DEACTIVATE: empties the slot; an open plug-in window stays open, empty. */
    void deactivatePlugin();

    void updateBypassState();
    void updateHarmonicsState();
    void updateAutoGainState();
    void updateSmoothingState();

    static constexpr int startDelayMilliseconds = 100;

private:
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    std::vector<juce::Button*> listenedButtons() const;
    std::vector<juce::Button*> clickActionButtons() const;

    PluginEditor* editor;

    JUCE_DECLARE_NON_COPYABLE (EditorController)
};
} // namespace velmora
