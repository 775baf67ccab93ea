#include "source/editor/PluginLoaderComponent.h"

#include "source/editor/lnf/Colours.h"

namespace velmora
{
namespace
{
    constexpr int buttonTop = 10;
    constexpr int buttonHeight = 30;
    constexpr int listTop = 50;
    constexpr int scanThreads = 4;
    constexpr int descriptionColumnId = 5;
    constexpr int descriptionColumnWidth = 100;
    // The strip under the table that holds the options button.
    constexpr int optionsStripHeight = 30;
} // namespace

PluginLoaderComponent::PluginLoaderComponent (juce::AudioPluginFormatManager& formats, juce::KnownPluginList& list,
                                              ScanningProcess* scanner)
    : formatManager (formats)
    , knownPluginList (list)
    , scanningProcess (scanner)
    , pluginListComponent (formatManager, list, juce::File(), nullptr, true)
{
    openButton.setButtonText ("OPEN");
    addAndMakeVisible (openButton);
    deactivateButton.setButtonText ("DEACTIVATE");
    addAndMakeVisible (deactivateButton);
    closeButton.setButtonText ("CLOSE");
    closeButton.setLookAndFeel (&hidePluginListBtnLNF);
    addAndMakeVisible (closeButton);

    // JUCE's own scan is not offered (see createOptionsMenu), but keeps the panel's thread count.
    pluginListComponent.setNumberOfThreadsForScanning (scanThreads);
    auto& table = pluginListComponent.getTableListBox();
    // One plug-in fills the slot, so one row is all that can be picked.
    table.setMultipleSelectionEnabled (false);
    addAndMakeVisible (pluginListComponent);
    pluginListComponent.setOptionsButtonText ("OPTIONS");
    pluginListComponent.getOptionsButton().onClick = [this] { showOptionsMenu(); };

    // The rows are the table's own components; a double click on any of them lands here.
    table.addMouseListener (this, true);
    table.getHeader().setColumnWidth (descriptionColumnId, descriptionColumnWidth);
}

PluginLoaderComponent::~PluginLoaderComponent()
{
    closeButton.setLookAndFeel (nullptr);
}

juce::PopupMenu PluginLoaderComponent::createOptionsMenu()
{
    auto menu = pluginListComponent.createOptionsMenu();

    // JUCE's scan items would run JUCE's own scan, which shares unguarded state between its
    // threads; the items are found by JUCE's (untranslated) text.
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        auto& item = items.getItem();
        for (auto* format : formatManager.getFormats())
        {
            if (item.text != "Scan for new or updated " + format->getName() + " plug-ins")
                continue;

            item.isEnabled = scanningProcess != nullptr;
            item.action = [this, format] { scanFor (*format); };
        }
    }
    return menu;
}

void PluginLoaderComponent::showOptionsMenu()
{
    auto& optionsButton = pluginListComponent.getOptionsButton();
    createOptionsMenu().showMenuAsync (
        juce::PopupMenu::Options().withDeletionCheck (*this).withTargetComponent (optionsButton));
}

void PluginLoaderComponent::scanFor (juce::AudioPluginFormat& format, const juce::StringArray& filesOrIdentifiers)
{
    if (scanningProcess == nullptr)
        return;

    currentScan.reset();
    currentScan =
        std::make_unique<PluginListScan> (knownPluginList, *scanningProcess, format, filesOrIdentifiers, scanThreads,
                                          [this] (const juce::String& text) { scanFinished (text); });
}

void PluginLoaderComponent::scanFinished (const juce::String& scanCompleteText)
{
    // The scan ends here, in its own callback, as JUCE's list ends its scanner.
    currentScan.reset();

    if (scanCompleteText.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, TRANS ("Scan complete"),
                                                scanCompleteText);
}

void PluginLoaderComponent::loadSelectedPlugin()
{
    juce::MouseCursor::showWaitCursor();

    const auto row = pluginListComponent.getTableListBox().getSelectedRow (0);
    // Scans change the list meanwhile; the row is looked up in this one copy. Rows past the
    // types are blacklisted files, which cannot be loaded.
    const auto types = knownPluginList.getTypes();
    if (juce::isPositiveAndBelow (row, types.size()) && onPluginSelected != nullptr)
        onPluginSelected (types.getReference (row));

    juce::MouseCursor::hideWaitCursor();
}

void PluginLoaderComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    loadSelectedPlugin();
}

void PluginLoaderComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto listBounds = pluginListComponent.getBounds();

    g.fillAll (colours::background);
    g.setColour (colours::list);
    g.fillRect (listBounds);
    g.setColour (colours::border);
    g.fillRect (0, 0, 1, h);
    g.setColour (colours::separator);
    g.fillRect (0, 0, w, 1);
    g.setColour (colours::border);
    g.fillRect (0, listBounds.getY() - 1, w, 1);
    g.fillRect (0, h - 1, w, 1);
    g.fillRect (0, h - optionsStripHeight, w, 1);
}

void PluginLoaderComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    openButton.setBounds (10, buttonTop, 50, buttonHeight);
    deactivateButton.setBounds (76, buttonTop, 86, buttonHeight);
    closeButton.setBounds (w - 40, buttonTop, 30, buttonHeight);

    pluginListComponent.setBounds (0, listTop, w, juce::jmax (0, h - listTop));
    layOutList();
}

void PluginLoaderComponent::layOutList()
{
    // JUCE lays the list out first, every time: the table's adjustment below starts from its
    // layout, never from the table's previous, already adjusted bounds.
    pluginListComponent.resized();

    auto& table = pluginListComponent.getTableListBox();
    const auto tableBounds = table.getBounds();
    table.setBounds (tableBounds.getX() + 1, tableBounds.getY(), tableBounds.getWidth() - 1,
                     juce::jmax (0, tableBounds.getHeight() - optionsStripHeight));

    pluginListComponent.getOptionsButton().setBounds (10, pluginListComponent.getHeight() - 25, 65, 19);
}
} // namespace velmora
