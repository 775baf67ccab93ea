/*
 * Listens to a processor and tallies, per parameter index, value changes, gesture begins and
 * gesture ends. openGestures holds begins minus ends for each index, and a value arriving while
 * that is zero or below counts as outside a gesture. clear resets every tally, and the total
 * helpers sum a tally over all indices.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace kelvane::test
{
/** Records what reaches the host from a processor's parameters: values and change gestures, and
    whether any value arrived outside a gesture of its parameter. */
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        ++valueChanges[index];
        // Below zero covers an end without a begin: begin, end, end, then a value leaves the count
        // at -1 and counts as outside.
        if (openGestures[index] <= 0)
            ++valuesOutsideGestures;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++begins[index];
        ++openGestures[index];
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++ends[index];
        --openGestures[index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void clear()
    {
        valueChanges.clear();
        begins.clear();
        ends.clear();
        openGestures.clear();
        valuesOutsideGestures = 0;
    }

    int totalValueChanges() const { return total (valueChanges); }
    int totalBegins() const { return total (begins); }
    int totalEnds() const { return total (ends); }

    // The maps create an index's entry on its first event, so indices never touched are absent.
    std::map<int, int> valueChanges, begins, ends, openGestures;
    int valuesOutsideGestures = 0;

private:
    static int total (const std::map<int, int>& countsByIndex)
    {
        int sum = 0;
        for (const auto& [index, count] : countsByIndex)
            sum += count;
        return sum;
    }
};
} // namespace kelvane::test
