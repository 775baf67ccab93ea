/*
 * Builds the effect's top bar: the bypass switch bound to the first equaliser band's on/off
 * parameter, the drawn title, the preset bar and the PLUGINS button. Presets that carry a hosted
 * plug-in reach the editor through presetFileInterface's onLoadHostedPlugin, which finds the
 * enclosing PluginEditor and asks it to host that plug-in. The destructor clears that callback and
 * the looks set here while the objects they point at still exist.
 */
#include "source/editor/ToolbarComponent.h"

#include "source/editor/PluginEditor.h"
#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

#include <EditorResources.h>

namespace velmora
{
namespace
{
    // The switch shows full opacity when toggled on and half when off.
    constexpr float bypassOnAlpha = 1.0f;
    constexpr float bypassOffAlpha = 0.5f;
    constexpr float presetBoxCornerSize = 3.0f;
    // The inner title shape sits in the title's bounds less this much on the left and right.
    constexpr int titleInnerInset = 80;
} // namespace

ToolbarComponent::ToolbarComponent (PluginProcessor& processor)
    : pluginState (processor.getState())
    , presetFileInterface (processor)
    , presetsComp (processor.getPresetManager(), &presetFileInterface)
    , bypassAttachment (*pluginState.params.eqParams.eqParams[0].onOffParam, pluginState.getParameterListeners(),
                        bypassButton)
{
    setUpBypassButton();
    addAndMakeVisible (title);
    setUpPresetsComp();

    pluginsButton.setButtonText ("PLUGINS");
    addAndMakeVisible (pluginsButton);
    pluginsButton.setLookAndFeel (&showPluginListBtnLNF);

    // The preset side passes the identifier as std::string; the conversion to juce::String happens
    // in loadHostedPluginFromPreset.
    presetFileInterface.onLoadHostedPlugin = [this] (const std::string& fileOrIdentifier, const juce::String& state)
    { loadHostedPluginFromPreset (fileOrIdentifier, state); };
}

ToolbarComponent::~ToolbarComponent()
{
    // Cleared first, so no preset load can call back into a toolbar that is being destroyed.
    presetFileInterface.onLoadHostedPlugin = nullptr;
    // The look objects are members of this toolbar, so the children stop referring to them before
    // they go.
    presetsComp.setLookAndFeel (nullptr);
    pluginsButton.setLookAndFeel (nullptr);
}

void ToolbarComponent::setUpBypassButton()
{
    bypassButton.setToggleable (true);
    bypassButton.setClickingTogglesState (true);

    const auto image =
        juce::ImageCache::getFromMemory (EditorResources::bypass_btn_png, EditorResources::bypass_btn_pngSize);
    // The image alphas are 0.5 normal, 0.75 under the pointer and 1.0 pressed, with transparent
    // overlays. The component alpha from showBypassState multiplies on top, so an off switch under
    // the pointer shows at about 0.375.
    bypassButton.setImages (false, true, true, image, 0.5f, juce::Colour (0x00ffffff), image, 0.75f,
                            juce::Colour (0x00ffffff), image, 1.0f, juce::Colour (0x00ffffff), 0.0f);

    // The switch's alpha follows the effect's state, whatever changes it.
    bypassButton.onStateChange = [this] { showBypassState(); };
    // Called once here so the alpha matches the parameter's state before any change fires.
    showBypassState();
    addAndMakeVisible (bypassButton);
}

void ToolbarComponent::showBypassState()
{
    bypassButton.setAlpha (bypassButton.getToggleState() ? bypassOnAlpha : bypassOffAlpha);
}

void ToolbarComponent::setUpPresetsComp()
{
    presetsComp.setLookAndFeel (&presetsCompLNF);

    // The toolbar paints the box behind the bar; the look draws the name in a colour of its own.
    for (auto colourId : { kit::presets::PresetsComponent::backgroundColourID,
                           kit::presets::PresetsComponent::boxColourID, kit::presets::PresetsComponent::textColourID })
        presetsComp.setColour (colourId, juce::Colours::transparentBlack);

    // The look draws the arrows as the buttons' background.
    const juce::DrawablePath noImage;
    // Both the next and the previous button get the empty drawable.
    presetsComp.setNextPrevButton (&noImage, true);
    presetsComp.setNextPrevButton (&noImage, false);

    auto& nameEditor = presetsComp.getPresetNameEditor();
    nameEditor.setColour (juce::CaretComponent::caretColourId, colours::text);
    nameEditor.setColour (juce::TextEditor::highlightColourId, colours::accent);
    nameEditor.setFont (juce::SharedResourcePointer<Fonts>()->syneRegular);

    addAndMakeVisible (presetsComp);
}

void ToolbarComponent::loadHostedPluginFromPreset (const std::string& fileOrIdentifier, const juce::String& state)
{
    // Does nothing while the toolbar sits in no PluginEditor. The explicit byte count keeps the
    // UTF-8 conversion from relying on a terminating null.
    if (auto* editor = findParentComponentOfClass<PluginEditor>())
        editor->updateNewActivePlugin (juce::String::fromUTF8 (fileOrIdentifier.data(), (int) fileOrIdentifier.size()),
                                       state);
}

void ToolbarComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (colours::background);
    g.setColour (colours::separator);
    g.fillRect (0, 0, w, 1);
    g.setColour (colours::border);
    g.fillRect (0, h - 1, w, 1);

    const auto presetBox = presetsComp.getBounds().toFloat();
    g.setColour (colours::control);
    g.fillRoundedRectangle (presetBox, presetBoxCornerSize);
    g.setColour (colours::border);
    // The outline is inset by a quarter pixel, half its 0.5 width, so it stays inside the filled
    // box.
    g.drawRoundedRectangle (lnf::drawing::reducedClamped (presetBox, 0.25f), presetBoxCornerSize, 0.5f);
}

void ToolbarComponent::resized()
{
    const auto h = getHeight();
    // Each control is centred vertically; in a 50-pixel bar the 34-pixel switch sits at y 8 and
    // the 30-pixel controls at y 10.
    bypassButton.setBounds (22, (h - 34) / 2, 46, 34);
    // The preset bar ends at x 755, which the editor's minimum width relies on while the loader
    // covers the right 400 pixels.
    presetsComp.setBounds (545, (h - 30) / 2, 210, 30);
    title.setBounds (180, (h - 30) / 2, 240, 30);
    // The PLUGINS button's right edge stays 11 pixels from the toolbar's right edge at any width.
    pluginsButton.setBounds (getWidth() - 96, (h - 30) / 2, 85, 30);
}

void ToolbarComponent::TitleComponent::paint (juce::Graphics& g)
{
    const auto fillShape = [&g] (const void* data, int numBytes, juce::Rectangle<float> area)
    {
        // An empty area is skipped, so no path is fitted into a zero-sized rectangle.
        if (! area.isEmpty())
            g.fillPath (lnf::drawing::fitted (lnf::drawing::loadPath (data, numBytes), area));
    };

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (colours::dim);
    fillShape (EditorResources::titleOuterPathData, EditorResources::titleOuterPathDataSize, bounds);
    g.setColour (colours::bright);
    // The title is 240 pixels wide and loses 80 on each side, so the inner shape is fitted into
    // the middle 80 pixels.
    fillShape (EditorResources::titleInnerPathData, EditorResources::titleInnerPathDataSize,
               bounds.withTrimmedLeft ((float) titleInnerInset).withTrimmedRight ((float) titleInnerInset));
}
} // namespace velmora
