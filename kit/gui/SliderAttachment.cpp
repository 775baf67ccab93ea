/*
 * Links a slider to a parameter. configureSlider copies the parameter's mapping, text conversion
 * and default into the slider, showParameterValue pushes parameter changes in, and the slider
 * listener pushes user changes out. The isShowingParameterValue flag stops a value the attachment
 * set itself from being sent back. isDragging decides whether a change joins an open drag gesture
 * or becomes a gesture of its own.
 */
#include "kit/gui/SliderAttachment.h"

#include "kit/gui/ParameterGesture.h"

namespace kit
{
SliderAttachment::SliderAttachment (juce::RangedAudioParameter& parameterToUse, ParameterListeners& listeners,
                                    juce::Slider& sliderToUse)
    : parameter (parameterToUse)
    , slider (sliderToUse)
{
    configureSlider();
    showParameterValue();
    slider.addListener (this);
    parameterConnection = listeners.addParameterListener (parameter, ParameterListenerThread::MessageThread,
                                                          [this] { showParameterValue(); });
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);

    // A gesture opened by a drag that is still going on must not stay open at the host.
    if (isDragging)
        parameter.endChangeGesture();
}

void SliderAttachment::configureSlider()
{
    const auto& range = parameter.getNormalisableRange();
    auto& param = parameter;

    // The slider converts through the parameter's own 0 to 1 mapping, so skew and steps match; the
    // snapping function rounds a value through normalised form and back.
    slider.setNormalisableRange (juce::NormalisableRange<double> (
        range.start, range.end,
        [&param] (double, double, double proportion) { return (double) param.convertFrom0to1 ((float) proportion); },
        [&param] (double, double, double value) { return (double) param.convertTo0to1 ((float) value); },
        [&param] (double, double, double value)
        { return (double) param.convertFrom0to1 (param.convertTo0to1 ((float) value)); }));

    slider.textFromValueFunction = [&param] (double value)
    { return param.getText (param.convertTo0to1 ((float) value), 0); };
    slider.valueFromTextFunction = [&param] (const juce::String& text)
    { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    slider.setDoubleClickReturnValue (true, (double) parameter.convertFrom0to1 (parameter.getDefaultValue()));
    slider.updateText();
}

void SliderAttachment::showParameterValue()
{
    // The notification is synchronous so that sliderValueChanged runs while the flag is still set
    // and ignores this change.
    const juce::ScopedValueSetter<bool> showing (isShowingParameterValue, true);
    slider.setValue ((double) parameter.convertFrom0to1 (parameter.getValue()), juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (isShowingParameterValue)
        return;

    const auto normalised = parameter.convertTo0to1 ((float) slider.getValue());
    // Inside a drag only the value goes out; begin and end come from the drag callbacks.
    if (isDragging)
        parameter.setValueNotifyingHost (normalised);
    else
        setParameterAsGesture (parameter, normalised);
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    isDragging = true;
    parameter.beginChangeGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    isDragging = false;
    parameter.endChangeGesture();
}
} // namespace kit
