#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "source/editor/PluginListScan.h"
#include "source/editor/lnf/HidePluginListBtnLNF.h"
#include "source/engine/scanning/ScanningProcess.h"

#include <memory>

namespace velmora
{
/**
    The plug-in loader on the right of the window: JUCE's list of known plug-ins with its
    OPTIONS menu for scanning, and the OPEN, DEACTIVATE and CLOSE buttons above it, whose actions
    and visibility the editor controller sets. A double click anywhere in the list hands the
    selected plug-in to `onPluginSelected`.

    Message thread only. The scans of the list's OPTIONS menu are the panel's own (see
    PluginListScan), with JUCE's windows and texts: they probe four files at once through the
    scanner coordinator without sharing JUCE's unguarded scan state between threads, and end with
    the panel, so no scanner process outlives it.
*/
class PluginLoaderComponent : public juce::Component
{
public:
    /** scanner is knownPluginList's coordinator, or null when the list has none of ours (the
        panel then offers no scan); it must outlive the panel. */
    PluginLoaderComponent (juce::AudioPluginFormatManager& formatManager, juce::KnownPluginList& knownPluginList,
                           ScanningProcess* scanner);
    ~PluginLoaderComponent() override;

    /** Hands the selected plug-in to `onPluginSelected`; nothing while no row, or the row of a
        blacklisted file, is selected. */
    void loadSelectedPlugin();

    /** JUCE's options menu of the list, whose scan items start the panel's own scans. */
    juce::PopupMenu createOptionsMenu();

    /** Starts a scan for format as the OPTIONS menu does: of the given files, or, when there are
        none, of the folders that the person then picks. Replaces a scan in progress. */
    void scanFor (juce::AudioPluginFormat& format, const juce::StringArray& filesOrIdentifiers = {});

    /** True from the start of a scan until it is over: its last probe ended. */
    bool isScanning() const noexcept { return currentScan != nullptr; }

    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Receives the plug-in the user picks; set by the editor. */
    std::function<void (const juce::PluginDescription&)> onPluginSelected;

private:
    void layOutList();
    void showOptionsMenu();
    void scanFinished (const juce::String& scanCompleteText);

    lnf::HidePluginListBtnLNF hidePluginListBtnLNF;
    juce::AudioPluginFormatManager& formatManager;
    // Also changed by scans; read here only through copies of its types.
    juce::KnownPluginList& knownPluginList;
    ScanningProcess* const scanningProcess;

public:
    juce::PluginListComponent pluginListComponent;
    juce::TextButton openButton { {}, "Load the selected plug-in, or show the loaded one's window" };
    juce::TextButton deactivateButton { {}, "Unload the plug-in" };
    // Its visibility tells the editor whether the list is shown.
    juce::TextButton closeButton { {}, "Hide the plug-in list" };

private:
    // Destroyed first: a scan in progress is cancelled and its probes end before the list goes.
    std::unique_ptr<PluginListScan> currentScan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLoaderComponent)
};
} // namespace velmora
