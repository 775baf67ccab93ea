/*
 * Builds one equaliser band's five parameters from shared settings. Each id is the settings'
 * prefix plus a fixed suffix, paired with the version hint, and each display name is the name
 * prefix plus a label. The parameters are then handed to the holder.
 */
#include "kit/state/EQBandParameters.h"

namespace kit::EQ
{
namespace
{
    juce::ParameterID makeID (const EQParameterSettings& settings, const char* suffix)
    {
        // juce::ParameterID pairs the id string with the version hint.
        return { settings.paramPrefix + suffix, settings.versionHint };
    }
} // namespace

EQBandParameters::EQBandParameters (const EQParameterSettings& settings)
    : freq (makeID (settings, "eq_band_freq"), settings.namePrefix + "Freq", settings.freqRange, settings.defaultFreqHz)
    , q (makeID (settings, "eq_band_q"), settings.namePrefix + "Q", settings.qRange, settings.defaultQ)
    , gain (makeID (settings, "eq_band_gain"), settings.namePrefix + "Gain", settings.gainRange, 0.0f)
    , type (makeID (settings, "eq_band_type"), settings.namePrefix + "Filter Type", settings.bandTypeChoices,
            settings.defaultBandType)
    , onOff (makeID (settings, "eq_band_on_off"), settings.namePrefix + "Bypass", true)
{
    add (freq, q, gain, type, onOff);
}
} // namespace kit::EQ
