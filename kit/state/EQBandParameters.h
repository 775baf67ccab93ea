#pragma once

#include "kit/state/FreqHzParameter.h"
#include "kit/state/GainDBParameter.h"
#include "kit/state/ParamHolder.h"

namespace kit::EQ
{
/** What one equaliser band's parameters are built from. */
struct EQParameterSettings
{
    int bandIndex;
    juce::String paramPrefix;
    juce::String namePrefix;
    int versionHint;
    juce::StringArray bandTypeChoices;
    int defaultBandType;
    float defaultFreqHz;
    juce::NormalisableRange<float> freqRange;
    float defaultQ;
    juce::NormalisableRange<float> qRange;
    juce::NormalisableRange<float> gainRange;
};

/**
    The five parameters of one equaliser band, in walk order frequency, Q, gain, type, on/off.
    Ids are the settings' prefix followed by "eq_band_freq", "eq_band_q", "eq_band_gain",
    "eq_band_type" and "eq_band_on_off"; display names are the name prefix followed by "Freq",
    "Q", "Gain", "Filter Type" and "Bypass". The on/off switch starts on, and the gain at 0 dB.
*/
class EQBandParameters : public ParamHolder
{
public:
    explicit EQBandParameters (const EQParameterSettings& settings);

    OwnedParameter<FreqHzParameter> freq;
    OwnedParameter<FloatParameter> q;
    OwnedParameter<GainDBParameter> gain;
    OwnedParameter<ChoiceParameter> type;
    OwnedParameter<BoolParameter> onOff;
};
} // namespace kit::EQ
