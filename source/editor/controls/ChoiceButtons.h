#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace velmora
{
/**
    Buttons that stand for the indices of a choice parameter, in index order: button i stands for
    index i, and a null entry for an index that no button shows. Message thread.
*/
struct ChoiceButtons
{
    /** The parameter's current index: its value rounded to the nearest whole number. */
    static int currentIndex (const juce::RangedAudioParameter& parameter);

    /** Switches on the button of the parameter's current index; an index no button stands for
        switches nothing. */
    static void show (const std::vector<juce::Button*>& buttons, const juce::RangedAudioParameter& parameter,
                      juce::NotificationType notification);

    /** Writes the index of the first lit button as one gesture, when it differs from the
        parameter's; with no button lit, nothing. */
    static void write (const std::vector<juce::Button*>& buttons, juce::RangedAudioParameter& parameter);
};
} // namespace velmora
