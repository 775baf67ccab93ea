#include "bench/BenchmarkSettings.h"
#include "source/engine/PluginProcessor.h"
#include "source/engine/graph/DeEqualizerProcessor.h"
#include "source/engine/graph/DryWetMixerProcessor.h"
#include "source/engine/graph/EqualizerProcessor.h"
#include "source/engine/graph/OversamplingProcessor.h"
#include "source/engine/graph/PostProcessor.h"
#include "source/engine/graph/SpectrumAnalyserProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <cstdlib>

/*
    The cost of one 512-sample stereo block at 48 kHz with every stage in use, three ways: the
    whole processor (graph, dry paths, parameter broadcasts), the same node objects called one
    after another without the graph, and the oversampler alone, which is the bulk of the work.
    Their ratios show what the graph adds and whether any stage but the oversampler weighs much;
    each stage of the direct chain is also timed alone, to see where its time goes.
*/

namespace
{
using kelvane::bench::blockSize;
using kelvane::bench::sampleRate;

void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

/** A bell of +6 dB, Warmth at 12 dB with the automatic trim on, half wet. */
void setEveryStageOn (velmora::PluginParameterState& params)
{
    auto& band = params.eqParams.eqParams[0];
    setPlainValue (*band.onOffParam, 1.0f);
    setPlainValue (*band.typeParam, 1.0f);
    setPlainValue (*band.freqParam, 1000.0f);
    setPlainValue (*band.gainParam, 6.0f);
    setPlainValue (*params.harmonicOnOff, 1.0f);
    setPlainValue (*params.saturationType, 1.0f);
    setPlainValue (*params.warmthSaturator, 12.0f);
    setPlainValue (*params.autoGainOnOff, 1.0f);
    setPlainValue (*params.dryWet, 0.5f);
}

juce::AudioBuffer<float> makeNoise()
{
    juce::Random random (1);
    juce::AudioBuffer<float> noise (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n < blockSize; ++n)
            noise.setSample (channel, n, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    return noise;
}

/** Every iteration processes the same noise block, copied in first: the copy is part of all three
    measurements alike. */
template <typename ProcessBlock>
void runBlocks (benchmark::State& benchmarkState, ProcessBlock&& processBlock)
{
    const auto input = makeNoise();
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : benchmarkState)
    {
        buffer.makeCopyOf (input, true);
        processBlock (buffer);
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
        benchmark::ClobberMemory();
    }
    benchmarkState.SetItemsProcessed (benchmarkState.iterations() * blockSize);
}

void WholeProcessor (benchmark::State& benchmarkState)
{
    velmora::PluginProcessor processor;
    setEveryStageOn (processor.getState().params);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    runBlocks (benchmarkState, [&] (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); });
}

/** The graph's own nodes on one plug-in state, called in the graph's order by hand. */
class DirectChain
{
public:
    DirectChain()
    {
        setEveryStageOn (owner.getState().params);
        for (juce::AudioProcessor* node : std::initializer_list<juce::AudioProcessor*> {
                 &inputAnalyser, &equalizer, &oversampling, &deEqualizer, &mixer, &post, &outputAnalyser })
            node->prepareToPlay (sampleRate, blockSize);
        mixer.mixer.setWetLatency (oversampling.getLatencySamples());
    }

    static constexpr const char* stageNames[] = { "input analyser",    "equaliser", "oversampling node",
                                                  "inverse equaliser", "mixer",     "output gain",
                                                  "output analyser" };
    static constexpr int numStages = (int) std::size (stageNames);
    static constexpr int mixerStage = 4;

    void process (juce::AudioBuffer<float>& buffer)
    {
        pushDrySamples (buffer);
        for (int stage = 0; stage < numStages; ++stage)
            processStage (stage, buffer);
    }

    /** What the processor does for the mixer before the graph runs. */
    void pushDrySamples (const juce::AudioBuffer<float>& buffer)
    {
        mixer.mixer.setWetMixProportion (owner.getState().params.dryWet->getCurrentValue());
        mixer.mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (buffer));
    }

    void processStage (int stage, juce::AudioBuffer<float>& buffer)
    {
        juce::ScopedNoDenormals noDenormals;
        switch (stage)
        {
        case 0:
            inputAnalyser.processBlock (buffer, midi);
            break;
        case 1:
            equalizer.processBlock (buffer, midi);
            break;
        case 2:
            oversampling.processBlock (buffer, midi);
            break;
        case 3:
            deEqualizer.processBlock (buffer, midi);
            break;
        case 4:
            mixer.processBlock (buffer, midi);
            break;
        case 5:
            post.processBlock (buffer, midi);
            break;
        case 6:
            outputAnalyser.processBlock (buffer, midi);
            break;
        default:
            break;
        }
    }

private:
    velmora::PluginProcessor owner; // only its plug-in state is used
    velmora::PluginState& state { owner.getState() };
    velmora::SpectrumAnalyserProcessor inputAnalyser;
    velmora::EqualizerProcessor equalizer { state };
    velmora::OversamplingProcessor oversampling { state };
    velmora::DeEqualizerProcessor deEqualizer { state };
    velmora::DryWetMixerProcessor mixer;
    velmora::PostProcessor post { state };
    velmora::SpectrumAnalyserProcessor outputAnalyser;
    juce::MidiBuffer midi;
};

void DirectNodes (benchmark::State& benchmarkState)
{
    DirectChain chain;
    runBlocks (benchmarkState, [&] (juce::AudioBuffer<float>& buffer) { chain.process (buffer); });
}

/** Each stage of the direct chain alone; the mixer's stage includes its dry push. */
void DirectStage (benchmark::State& benchmarkState)
{
    DirectChain chain;
    const auto stage = (int) benchmarkState.range (0);
    benchmarkState.SetLabel (DirectChain::stageNames[stage]);
    runBlocks (benchmarkState,
               [&] (juce::AudioBuffer<float>& buffer)
               {
                   if (stage == DirectChain::mixerStage)
                       chain.pushDrySamples (buffer);
                   chain.processStage (stage, buffer);
               });
}

void OversamplerAlone (benchmark::State& benchmarkState)
{
    juce::dsp::Oversampling<float> oversampling (2, 1, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                 true, true);
    oversampling.initProcessing (blockSize);

    runBlocks (benchmarkState,
               [&] (juce::AudioBuffer<float>& buffer)
               {
                   juce::ScopedNoDenormals noDenormals;
                   juce::dsp::AudioBlock<float> block (buffer);
                   oversampling.processSamplesUp (block);
                   oversampling.processSamplesDown (block);
               });
}

/** The processor creates preset folders and settings files: it gets a home of its own, removed
    afterwards, so a benchmark run leaves the user's files alone. */
class TemporaryHome
{
public:
    TemporaryHome()
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        for (auto* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
            ::unsetenv (variable);
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

private:
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("kelvane-bench-home", {}, false) };
};
} // namespace

BENCHMARK (WholeProcessor);
BENCHMARK (DirectNodes);
BENCHMARK (OversamplerAlone);
BENCHMARK (DirectStage)->DenseRange (0, DirectChain::numStages - 1);

// The one main of kelvane_bench, for the benchmarks of every file in this folder.
int main (int argc, char** argv)
{
    const TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce; // the processor's timers need a message manager

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
