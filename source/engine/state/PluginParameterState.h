#pragma once

#include "kit/state/BoolParameter.h"
#include "kit/state/ChoiceParameter.h"
#include "kit/state/FloatParameter.h"
#include "kit/state/GainDBParameter.h"
#include "kit/state/OwnedParameter.h"
#include "kit/state/ParamHolder.h"
#include "kit/state/PercentParameter.h"
#include "kit/state/StandardEQParameters.h"

namespace velmora
{
/**
    The effect's sixteen parameters. Host order (and saved order): dry_wet, state_version_num,
    warmth_saturator, crunch_saturator, grit_saturator, output_gain, saturation_type,
    auto_gain_type, auto_gain_smoothing, harmonic_onOff, auto_gain_onOff, then the equaliser
    band's freq, q, gain, type and on/off. Every id carries version hint 100.
*/
class PluginParameterState : public kit::ParamHolder
{
public:
    PluginParameterState();

    static constexpr int versionHint = 100;

    static const juce::StringArray filterTypeChoices;
    static const juce::StringArray saturationTypeChoices;
    static const juce::StringArray autoGainTypeChoices;
    static const juce::StringArray autoGainSmoothingChoices;

    static const juce::NormalisableRange<float> eqFreqRange;
    static const juce::NormalisableRange<float> eqQRange;
    static const juce::NormalisableRange<float> eqGainRange;

    kit::EQ::StandardEQParameters<1> eqParams;
    kit::OwnedParameter<kit::PercentParameter> dryWet;
    kit::OwnedParameter<kit::FloatParameter> stateVersionNum;
    kit::OwnedParameter<kit::BoolParameter> harmonicOnOff;
    kit::OwnedParameter<kit::ChoiceParameter> saturationType;
    kit::OwnedParameter<kit::GainDBParameter> warmthSaturator;
    kit::OwnedParameter<kit::GainDBParameter> crunchSaturator;
    kit::OwnedParameter<kit::GainDBParameter> gritSaturator;
    kit::OwnedParameter<kit::ChoiceParameter> autoGainType;
    kit::OwnedParameter<kit::BoolParameter> autoGainOnOff;
    kit::OwnedParameter<kit::ChoiceParameter> autoGainSmoothing;
    kit::OwnedParameter<kit::GainDBParameter> outputGain;
};
} // namespace velmora
