#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/**
    The separate window that shows the hosted plug-in's own editor. It is on the desktop (hidden)
    from its construction, owns the editor it shows and fits itself to it; its close button only
    hides it. Message thread.
*/
class PluginDocumentWindow : public juce::DocumentWindow
{
public:
    PluginDocumentWindow();

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginDocumentWindow)
};
} // namespace velmora
