#include "source/editor/PluginDocumentWindow.h"

namespace velmora
{
PluginDocumentWindow::PluginDocumentWindow()
    : juce::DocumentWindow ("Plugin", juce::Colours::black, juce::DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);
}

void PluginDocumentWindow::closeButtonPressed()
{
    setVisible (false);
}
} // namespace velmora
