#include "bench/BenchmarkSettings.h"
#include "source/engine/PluginProcessor.h"
#include "source/engine/graph/DeEqualizerProcessor.h"
#include "source/engine/graph/DryWetMixerProcessor.h"
#include "source/engine/graph/EqualizerProcessor.h"
#include "source/engine/graph/OversamplingProcessor.h"
#include "source/engine/graph/PostProcessor.h"
#include "source/engine/graph/SpectrumAnalyserProcessor.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <unistd.h>

/*
    The memory one prepared instance adds: 16 instances are made and prepared at 48 kHz with
    512-sample blocks, and the growth of the process's resident memory and of the heap in use,
    divided by 16, is reported. The whole processor shows what a host pays per instance; each of
    the graph's own nodes alone (on one shared plug-in state) shows where it goes.

    The spectrum analysers of a process share one read-only copy of their tables per size, so 16
    instances pay for it once; MemoryPerProcessor/1 shows what a lone instance pays, that copy
    included.
*/

namespace
{
using kelvane::bench::blockSize;
using kelvane::bench::sampleRate;
constexpr int manyInstances = 16;

std::size_t residentBytes()
{
    std::size_t pages = 0, residentPages = 0;
    std::ifstream ("/proc/self/statm") >> pages >> residentPages;
    return residentPages * (std::size_t)::sysconf (_SC_PAGESIZE);
}

std::size_t heapBytesInUse()
{
    const auto info = ::mallinfo2();
    return info.uordblks + info.hblkhd; // the heap's blocks and the blocks mapped on their own
}

/** Makes and prepares a number of instances with make (a unique_ptr to an AudioProcessor) in
    every iteration, and reports the memory each one added. */
template <typename Make>
void measurePerInstance (benchmark::State& benchmarkState, Make&& make, int instances = manyInstances)
{
    double residentGrowth = 0.0, heapGrowth = 0.0;
    for (auto _ : benchmarkState)
    {
        ::malloc_trim (0); // earlier iterations' freed memory back to the system first
        const auto residentBefore = residentBytes();
        const auto heapBefore = heapBytesInUse();
        {
            std::vector<std::unique_ptr<juce::AudioProcessor>> made;
            for (int i = 0; i < instances; ++i)
            {
                made.push_back (make());
                made.back()->prepareToPlay (sampleRate, blockSize);
            }
            residentGrowth += (double) residentBytes() - (double) residentBefore;
            heapGrowth += (double) heapBytesInUse() - (double) heapBefore;
        }
    }
    const auto perInstance = benchmark::Counter::kAvgIterations;
    benchmarkState.counters["resident_per_instance"] =
        benchmark::Counter (residentGrowth / instances, perInstance, benchmark::Counter::kIs1024);
    benchmarkState.counters["heap_per_instance"] =
        benchmark::Counter (heapGrowth / instances, perInstance, benchmark::Counter::kIs1024);
}

void MemoryPerProcessor (benchmark::State& benchmarkState)
{
    measurePerInstance (
        benchmarkState, [] { return std::make_unique<velmora::PluginProcessor>(); }, (int) benchmarkState.range (0));
}

void MemoryPerNode (benchmark::State& benchmarkState)
{
    velmora::PluginProcessor owner; // only its plug-in state is used
    auto& state = owner.getState();
    const auto node = (int) benchmarkState.range (0);
    static constexpr const char* nodeNames[] = { "spectrum analyser", "equaliser", "oversampling node",
                                                 "inverse equaliser", "mixer",     "output gain" };
    benchmarkState.SetLabel (nodeNames[node]);
    measurePerInstance (benchmarkState,
                        [&]() -> std::unique_ptr<juce::AudioProcessor>
                        {
                            switch (node)
                            {
                            case 0:
                                return std::make_unique<velmora::SpectrumAnalyserProcessor>();
                            case 1:
                                return std::make_unique<velmora::EqualizerProcessor> (state);
                            case 2:
                                return std::make_unique<velmora::OversamplingProcessor> (state);
                            case 3:
                                return std::make_unique<velmora::DeEqualizerProcessor> (state);
                            case 4:
                                return std::make_unique<velmora::DryWetMixerProcessor>();
                            default:
                                return std::make_unique<velmora::PostProcessor> (state);
                            }
                        });
}
} // namespace

BENCHMARK (MemoryPerProcessor)->Arg (manyInstances)->Arg (1)->Iterations (3);
BENCHMARK (MemoryPerNode)->DenseRange (0, 5)->Iterations (3);
