#pragma once

#include "source/editor/eq/EQEditor.h"
#include "support/HostRecorder.h"

#include <gtest/gtest.h>

namespace kelvane::test
{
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
