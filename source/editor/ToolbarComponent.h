#pragma once

#include "kit/gui/ButtonAttachment.h"
#include "kit/gui/PresetsComponent.h"
#include "source/editor/lnf/PresetsCompLNF.h"
#include "source/editor/lnf/ShowPluginListBtnLNF.h"
#include "source/engine/PluginProcessor.h"
#include "source/engine/presets/PresetFileInterface.h"

namespace velmora
{
/**
    The strip along the top of the window: from left to right the effect's on/off switch, the
    title artwork, the preset bar and the PLUGINS button. It owns the preset bar's file interface
    and hands the hosted plug-in of every preset loaded through it to the editor window above it.
    Message thread.
*/
class ToolbarComponent : public juce::Component
{
public:
    explicit ToolbarComponent (PluginProcessor& processor);
    ~ToolbarComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The title artwork. */
    class TitleComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    /** The preset bar, on the processor's preset manager and the toolbar's file interface. */
    class PresetsComp : public kit::presets::PresetsComponent
    {
    public:
        using kit::presets::PresetsComponent::PresetsComponent;
    };

private:
    lnf::PresetsCompLNF presetsCompLNF;
    lnf::ShowPluginListBtnLNF showPluginListBtnLNF;
    PluginState& pluginState;

public:
    // The children, in the order they are built; the editor's controller uses the two buttons.
    TitleComponent title;
    juce::ImageButton bypassButton;
    juce::TextButton pluginsButton;
    PresetFileInterface presetFileInterface;
    PresetsComp presetsComp;

private:
    // Goes first, before the button it drives.
    kit::ButtonAttachment bypassAttachment;

    void setUpBypassButton();
    void setUpPresetsComp();
    void loadHostedPluginFromPreset (const std::string& fileOrIdentifier, const juce::String& state);
    void showBypassState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarComponent)
};
} // namespace velmora
