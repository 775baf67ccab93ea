/*
 * Defines the effect's automatable parameters: fixed choice lists, skewed value ranges and one EQ
 * band's settings feed the constructor, which builds each parameter with an ID tagged by
 * versionHint and registers all twelve members with add in the order listed.
 */
#include "source/engine/state/PluginParameterState.h"

#include <cmath>

namespace velmora
{
namespace
{
    /** A range whose centre value sits at the normalised value 0.5. */
    juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre)
    {
        juce::NormalisableRange<float> range { start, end };
        // setSkewForCentre bends the curve so the centre lands mid-travel; for frequency, 2000 Hz
        // sits at 0.5 instead of the linear midpoint of 10010 Hz.
        range.setSkewForCentre (centre);
        return range;
    }

    juce::ParameterID makeID (const char* id)
    {
        // Every parameter ID carries the same versionHint, so all of them share one version.
        return { id, PluginParameterState::versionHint };
    }

    kit::EQ::EQParameterSettings makeBandSettings()
    {
        // Reads the shared static choices and ranges, which are defined below in this file; they
        // are reached only once the constructor runs.
        return { 0,
                 "dsp_band_0",
                 "",
                 PluginParameterState::versionHint,
                 PluginParameterState::filterTypeChoices,
                 1,
                 1000.0f,
                 PluginParameterState::eqFreqRange,
                 0.71f,
                 PluginParameterState::eqQRange,
                 PluginParameterState::eqGainRange };
    }
} // namespace

const juce::StringArray PluginParameterState::filterTypeChoices { "Low-Shelf", "Bell", "High-Shelf" };
// Each choice parameter below is built with 0, the first entry of its list: "None", "Sustain" and
// "Fast".
const juce::StringArray PluginParameterState::saturationTypeChoices { "None", "Warmth", "Crunch", "Grit" };
const juce::StringArray PluginParameterState::autoGainTypeChoices { "Sustain", "Transient" };
const juce::StringArray PluginParameterState::autoGainSmoothingChoices { "Fast", "Medium", "Low" };

const juce::NormalisableRange<float> PluginParameterState::eqFreqRange = makeCentredRange (20.0f, 20000.0f, 2000.0f);
// The centre, 1/√2 (about 0.707), is a Butterworth Q, so that value falls at mid-travel.
const juce::NormalisableRange<float> PluginParameterState::eqQRange =
    makeCentredRange (0.1f, 18.0f, 1.0f / std::sqrt (2.0f));
// Six is exactly halfway between 0 and 12, so the skew stays 1 and this range remains linear.
const juce::NormalisableRange<float> PluginParameterState::eqGainRange = makeCentredRange (0.0f, 12.0f, 6.0f);

PluginParameterState::PluginParameterState()
    : eqParams ({ makeBandSettings() })
    , dryWet (makeID ("dry_wet"), "Dry/Wet", 0.5f)
    , stateVersionNum (makeID ("state_version_num"), "State Version Number",
                       juce::NormalisableRange<float> { 1.0f, 100.0f }, 1.0f)
    , harmonicOnOff (makeID ("harmonic_onOff"), "HarmonicsOn", false)
    , saturationType (makeID ("saturation_type"), "Saturation Type", saturationTypeChoices, 0)
    , warmthSaturator (makeID ("warmth_saturator"), "Warmth", juce::NormalisableRange<float> { -6.0f, 30.0f }, 0.0f)
    , crunchSaturator (makeID ("crunch_saturator"), "Crunch", juce::NormalisableRange<float> { -6.0f, 30.0f }, 0.0f)
    , gritSaturator (makeID ("grit_saturator"), "Grit", juce::NormalisableRange<float> { -6.0f, 15.0f }, 0.0f)
    , autoGainType (makeID ("auto_gain_type"), "Sustain/Transient", autoGainTypeChoices, 0)
    , autoGainOnOff (makeID ("auto_gain_onOff"), "On", false)
    , autoGainSmoothing (makeID ("auto_gain_smoothing"), "Smoothing", autoGainSmoothingChoices, 0)
    , outputGain (makeID ("output_gain"), "Output Gain", juce::NormalisableRange<float> { -30.0f, 30.0f }, 0.0f)
{
    add (eqParams, dryWet, stateVersionNum, harmonicOnOff, saturationType, warmthSaturator, crunchSaturator,
         gritSaturator, autoGainType, autoGainOnOff, autoGainSmoothing, outputGain);
}
} // namespace velmora
