/*
 * Builds the saturation panel's three drive knobs, each with a power button placed inside it, and
 * keeps the buttons in step with the saturation type parameter. A click writes the on/off switch
 * and the type as two gestures. The parameter listener then redraws the buttons from the type
 * alone, so the lit button follows the parameter whoever changed it. The look-and-feel objects
 * belong to this component and are detached from the children in the destructor.
 */
#include "source/editor/HarmonicComponent.h"

#include "kit/gui/ParameterGesture.h"
#include "source/editor/controls/ChoiceButtons.h"
#include "source/editor/controls/KnobColumn.h"

namespace velmora
{
namespace
{
    // Indices of the saturation type's choices.
    constexpr int noSaturation = 0, warmth = 1, crunch = 2, grit = 3;
} // namespace

HarmonicComponent::HarmonicComponent (PluginState& state)
    : pluginState (state)
    , crunchKnob (*state.params.crunchSaturator, state.getParameterListeners())
    , warmthKnob (*state.params.warmthSaturator, state.getParameterListeners())
    , gritKnob (*state.params.gritSaturator, state.getParameterListeners())
{
    auto& params = pluginState.params;
    KnobColumn::addTo (*this, *params.crunchSaturator, crunchLabel, knobLabelLNF, crunchKnob, crunchKnobLNF);
    KnobColumn::addTo (*this, *params.warmthSaturator, warmthLabel, knobLabelLNF, warmthKnob, warmthKnobLNF);
    KnobColumn::addTo (*this, *params.gritSaturator, gritLabel, knobLabelLNF, gritKnob, gritKnobLNF);

    // Each button is a child of its knob, not of this component, so its bounds in resized are in
    // the knob's coordinates.
    for (auto [knob, power] : { std::pair { &crunchKnob, &crunchPower }, std::pair { &warmthKnob, &warmthPower },
                                std::pair { &gritKnob, &gritPower } })
    {
        power->setLookAndFeel (&powerBtnsLNF);
        knob->addAndMakeVisible (power);
        power->onClick = [this, button = power] { onPowerButtonClicked (*button); };
    }

    // The connection is released with this component, and the direct call below shows the type
    // already stored at construction.
    saturationTypeConnection = pluginState.getParameterListeners().addParameterListener (
        *params.saturationType, kit::ParameterListenerThread::MessageThread, [this] { updatePowerButtons(); });
    updatePowerButtons();
}

HarmonicComponent::~HarmonicComponent()
{
    // The power buttons sit inside the knobs, so the loop over direct children below would not
    // reach them.
    for (auto* power : { &crunchPower, &warmthPower, &gritPower })
        power->setLookAndFeel (nullptr);
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

int HarmonicComponent::saturationTypeOf (const juce::Button& powerButton) const
{
    // Any button other than warmth or crunch maps to grit, and only the three power buttons are
    // passed here.
    if (&powerButton == &warmthPower)
        return warmth;
    return &powerButton == &crunchPower ? crunch : grit;
}

void HarmonicComponent::onPowerButtonClicked (juce::Button& button)
{
    // The state the click left decides both writes: lighting Crunch gives the switch on and type
    // 2, and unlighting it gives the switch off and type 0.
    const auto isOn = button.getToggleState();
    // The switch first, so the host hears the saturation switched on before its character.
    kit::setSwitchAsGesture (*pluginState.params.harmonicOnOff, isOn);
    kit::setDiscreteParameterAsGesture (*pluginState.params.saturationType,
                                        isOn ? saturationTypeOf (button) : noSaturation);
}

void HarmonicComponent::updatePowerButtons()
{
    // Cleared first, so the button lit for the previous type goes off even when the new type,
    // None, lights none.
    for (auto* power : { &warmthPower, &crunchPower, &gritPower })
        power->setToggleState (false, juce::dontSendNotification);

    // In the order of the saturation type's choices; None lights nothing.
    ChoiceButtons::show ({ nullptr, &warmthPower, &crunchPower, &gritPower }, *pluginState.params.saturationType,
                         juce::dontSendNotification);
}

void HarmonicComponent::resized()
{
    KnobColumn::place (crunchLabel, crunchKnob, 0);
    KnobColumn::place (warmthLabel, warmthKnob, KnobColumn::spacing);
    KnobColumn::place (gritLabel, gritKnob, 2 * KnobColumn::spacing);

    // The knob's bottom-left square, which the gradient knob looks leave free.
    for (auto* power : { &crunchPower, &warmthPower, &gritPower })
        power->setBounds (0, 79, 21, 21);
}
} // namespace velmora
