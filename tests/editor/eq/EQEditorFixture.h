#pragma once

#include "source/editor/eq/EQEditor.h"

#include <gtest/gtest.h>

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

    int totalValueChanges() const
    {
        int total = 0;
        for (const auto& [index, count] : valueChanges)
            total += count;
        return total;
    }

    std::map<int, int> valueChanges, begins, ends, openGestures;
    int valuesOutsideGestures = 0;
};

/** The equaliser editor on a fresh processor, laid out at a size, with a recorder of what its
    handles send to the host. */
class EQEditorFixture : public ::testing::Test
{
protected:
    explicit EQEditorFixture (int width = 1500, int height = 505)
    {
        editor.setBounds (0, 0, width, height);
        processor.addListener (&recorder);
    }
    ~EQEditorFixture() override { processor.removeListener (&recorder); }

    const kit::EQ::StandardEQParameters<1>::EQParameterHandles& band() { return params().eqParams.eqParams[0]; }
    velmora::PluginParameterState& params() { return processor.getState().params; }
    velmora::eq::EQPlot& plot() { return editor.eqPlot; }

    static void set (juce::RangedAudioParameter& parameter, float plainValue)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    }

    velmora::PluginProcessor processor;
    velmora::eq::EQEditor editor { processor, nullptr };
    HostRecorder recorder;
};
} // namespace kelvane::test
