/*
 * Builds the panel for the first equaliser band: three radio toggle buttons for its type and knobs
 * for its frequency, Q and gain. Button clicks go to the type parameter through
 * ChoiceButtons::write. A message-thread listener on that parameter relights the buttons through
 * ChoiceButtons::show, so the two stay in step whichever side changes. Every child's look-and-feel
 * is reset in the destructor, before the look objects it points to are destroyed.
 */
#include "source/editor/ParamFocusComponent.h"

#include "EditorResources.h"
#include "source/editor/controls/ChoiceButtons.h"
#include "source/editor/controls/KnobColumn.h"
#include "source/editor/controls/PanelHeading.h"

namespace velmora
{
namespace
{
    // JUCE radio groups take effect among siblings of one parent, so this id only has to be unique
    // within this panel.
    constexpr int filterTypeRadioGroup = 2004;
} // namespace

ParamFocusComponent::ParamFocusComponent (PluginState& state)
    : pluginState (state)
{
    const auto& band = pluginState.params.eqParams.eqParams[0];
    const auto& typeNames = PluginParameterState::filterTypeChoices;
    // The look tells the stacked buttons apart by these ids alone: the outer corners, the icons.
    const char* ids[] = { "top", "middle", "bottom" };

    auto buttons = filterTypeButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto* button = buttons[i];
        button->setClickingTogglesState (true);
        button->setRadioGroupId (filterTypeRadioGroup);
        // The buttons' order must match the type choices' order, since button i is labelled with
        // choice i.
        button->setButtonText (typeNames[(int) i]);
        button->setLookAndFeel (&filterTypeBtnsLNF);
        button->setComponentID (ids[i]);
        addAndMakeVisible (button);
        button->onClick = [this] { setFilterTypeFromButtons(); };
    }

    auto& listeners = pluginState.getParameterListeners();
    freqKnob = std::make_unique<SliderParameterComponent> (*band.freqParam, listeners);
    KnobColumn::addTo (*this, *band.freqParam, freqLabel, knobLabelLNF, *freqKnob, knobLNF);
    qKnob = std::make_unique<SliderParameterComponent> (*band.qParam, listeners);
    KnobColumn::addTo (*this, *band.qParam, qLabel, knobLabelLNF, *qKnob, knobLNF);
    gainKnob = std::make_unique<SliderParameterComponent> (*band.gainParam, listeners);
    KnobColumn::addTo (*this, *band.gainParam, gainLabel, knobLabelLNF, *gainKnob, knobLNF);

    filterTypeConnection = listeners.addParameterListener (*band.typeParam, kit::ParameterListenerThread::MessageThread,
                                                           [this] { updateFilterTypeButtons(); });
    // Shows the type stored at construction.
    updateFilterTypeButtons();
}

ParamFocusComponent::~ParamFocusComponent()
{
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

std::vector<juce::Button*> ParamFocusComponent::filterTypeButtons()
{
    // Same order as the type choices, which the constructor's labels and ids rely on.
    return { &lowShelfButton, &bellButton, &highShelfButton };
}

void ParamFocusComponent::setFilterTypeFromButtons()
{
    ChoiceButtons::write (filterTypeButtons(), *pluginState.params.eqParams.eqParams[0].typeParam);
}

void ParamFocusComponent::updateFilterTypeButtons()
{
    // Notifying: the group's lit button goes off and the clicks run, writing nothing new.
    ChoiceButtons::show (filterTypeButtons(), *pluginState.params.eqParams.eqParams[0].typeParam,
                         juce::sendNotificationSync);
}

void ParamFocusComponent::paint (juce::Graphics& g)
{
    // Built once on first paint and shared by every instance. Two rules 145 pixels wide, at x 0
    // and 227, flank the heading drawn in the 52 by 10 box at x 160.
    static const PanelHeading heading { EditorResources::focusHeadingPathData,
                                        EditorResources::focusHeadingPathDataSize,
                                        { 0, 29, 145, 1 },
                                        { 227, 29, 145, 1 },
                                        { 160.0f, 24.0f, 52.0f, 10.0f } };
    heading.paint (g);
}

void ParamFocusComponent::resized()
{
    constexpr int buttonHeight = 28;
    auto buttons = filterTypeButtons();
    // The buttons are stacked with no gap from y 70, so their tops fall at 70, 98 and 126.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (0, 70 + (int) i * buttonHeight, 30, buttonHeight);

    // The knob columns start 60 pixels in, clear of the 30-pixel-wide buttons.
    KnobColumn::place (freqLabel, *freqKnob, 60);
    KnobColumn::place (qLabel, *qKnob, 60 + KnobColumn::spacing);
    KnobColumn::place (gainLabel, *gainKnob, 60 + 2 * KnobColumn::spacing);
}
} // namespace velmora
