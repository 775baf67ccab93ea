// Paint time of the equaliser editor at 1500 x 505 per 31 ms tick, with both spectra fed by
// noise through the processor: the spectrum view rebuilds its outlines and the whole editor is
// painted in JUCE's software renderer, as a tick's repaint does.

#include "source/editor/eq/EQEditor.h"
#include "source/editor/lnf/DefaultLookScope.h"

#include <benchmark/benchmark.h>

namespace
{
void feedNoise (velmora::PluginProcessor& processor, int numBlocks)
{
    juce::Random random (11);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int n = 0; n < numBlocks; ++n)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
        processor.processBlock (block, midi);
    }
}

void equaliserEditorFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const velmora::lnf::DefaultLookScope look;
    velmora::PluginProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    auto& params = processor.getState().params;
    params.harmonicOnOff->setValueNotifyingHost (1.0f);
    params.saturationType->setValueNotifyingHost (params.saturationType->convertTo0to1 (1.0f));

    velmora::eq::EQEditor editor (processor, nullptr);
    editor.setBounds (0, 0, 1500, 505);
    feedNoise (processor, 100);
    juce::Thread::sleep (300);

    juce::Image frame (juce::Image::ARGB, 1500, 505, true);
    for (auto _ : state)
    {
        editor.spectrumAnalyser.updateSpectra();
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (frame.getPixelAt (750, 250));
    }
}
} // namespace

BENCHMARK (equaliserEditorFrame)->Unit (benchmark::kMillisecond)->MinTime (2.0);
