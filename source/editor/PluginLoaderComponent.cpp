#include "source/editor/PluginLoaderComponent.h"

#include "source/editor/lnf/Colours.h"

namespace velmora
{
namespace
{
    constexpr int buttonTop = 10;
    constexpr int buttonHeight = 30;
    constexpr int listTop = 50;
} // namespace

PluginLoaderComponent::PluginLoaderComponent (juce::AudioPluginFormatManager&, juce::KnownPluginList&)
{
    openButton.setButtonText ("OPEN");
    addAndMakeVisible (openButton);
    deactivateButton.setButtonText ("DEACTIVATE");
    addAndMakeVisible (deactivateButton);
    closeButton.setButtonText ("CLOSE");
    closeButton.setLookAndFeel (&hidePluginListBtnLNF);
    addAndMakeVisible (closeButton);
}

PluginLoaderComponent::~PluginLoaderComponent()
{
    closeButton.setLookAndFeel (nullptr);
}

void PluginLoaderComponent::loadSelectedPlugin() {}

void PluginLoaderComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (colours::background);
    g.setColour (colours::list);
    g.fillRect (0, listTop, w, h - listTop);
    g.setColour (colours::border);
    g.fillRect (0, 0, 1, h);
    g.fillRect (0, listTop - 1, w, 1);
    g.fillRect (0, h - 1, w, 1);
    g.setColour (colours::separator);
    g.fillRect (0, 0, w, 1);
}

void PluginLoaderComponent::resized()
{
    openButton.setBounds (10, buttonTop, 50, buttonHeight);
    deactivateButton.setBounds (76, buttonTop, 86, buttonHeight);
    closeButton.setBounds (getWidth() - 40, buttonTop, 30, buttonHeight);
}
} // namespace velmora
