#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "source/editor/lnf/HidePluginListBtnLNF.h"
#include "source/engine/scanning/ScanningProcess.h"

namespace velmora
{
/**
    The plug-in loader on the right of the window: JUCE's list of known plug-ins with its
    OPTIONS menu for scanning, and the OPEN, DEACTIVATE and CLOSE buttons above it, whose actions
    and visibility the editor controller sets. A double click anywhere in the list hands the
    selected plug-in to `onPluginSelected`.

    Message thread only. Scans started from the list run on four pool threads and end with the
    list, so no scanner process outlives the panel. JUCE's list asks its scan threads to stop in
    the same way when a scan runs out of files, when the person cancels it and when the list
    closes; the panel tells the scanner coordinator which of these it is, so that the files still
    being probed at the end of a scan are not lost.
*/
class PluginLoaderComponent : public juce::Component
{
public:
    /** scanner is knownPluginList's coordinator, or null when the list has none of ours; it must
        outlive the panel. */
    PluginLoaderComponent (juce::AudioPluginFormatManager& formatManager, juce::KnownPluginList& knownPluginList,
                           ScanningProcess* scanner);
    ~PluginLoaderComponent() override;

    /** Hands the selected plug-in to `onPluginSelected`; nothing while no row, or the row of a
        blacklisted file, is selected. */
    void loadSelectedPlugin();

    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Receives the plug-in the user picks; set by the editor. */
    std::function<void (const juce::PluginDescription&)> onPluginSelected;

private:
    void layOutList();
    bool isScanCancelled() const;

    lnf::HidePluginListBtnLNF hidePluginListBtnLNF;
    // Also changed by scans on pool threads; read here only through copies of its types.
    juce::KnownPluginList& knownPluginList;
    ScanningProcess* const scanningProcess;

public:
    juce::PluginListComponent pluginListComponent;
    juce::TextButton openButton { {}, "Load the selected plug-in, or show the loaded one's window" };
    juce::TextButton deactivateButton { {}, "Unload the plug-in" };
    // Its visibility tells the editor whether the list is shown.
    juce::TextButton closeButton { {}, "Hide the plug-in list" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLoaderComponent)
};
} // namespace velmora
