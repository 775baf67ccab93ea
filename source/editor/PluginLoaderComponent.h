#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "source/editor/lnf/HidePluginListBtnLNF.h"

namespace velmora
{
/**
    The plug-in loader's place on the right of the window: its OPEN, DEACTIVATE and CLOSE
    buttons, whose actions and visibility the editor controller sets. The list of known plug-ins
    joins it later; until then no row can be selected, so `loadSelectedPlugin` hands nothing on.
*/
class PluginLoaderComponent : public juce::Component
{
public:
    PluginLoaderComponent (juce::AudioPluginFormatManager& formatManager, juce::KnownPluginList& knownPluginList);
    ~PluginLoaderComponent() override;

    /** Hands the selected plug-in to `onPluginSelected`; nothing while no row is selected. */
    void loadSelectedPlugin();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Receives the plug-in the user picks; set by the editor. */
    std::function<void (const juce::PluginDescription&)> onPluginSelected;

private:
    lnf::HidePluginListBtnLNF hidePluginListBtnLNF;

public:
    juce::TextButton openButton { {}, "Load the selected plug-in, or show the loaded one's window" };
    juce::TextButton deactivateButton { {}, "Unload the plug-in" };
    // Its visibility tells the editor whether the list is shown.
    juce::TextButton closeButton { {}, "Hide the plug-in list" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLoaderComponent)
};
} // namespace velmora
