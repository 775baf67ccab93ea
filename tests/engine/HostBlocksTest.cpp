#include "support/AllocationCounter.h"
#include "support/FakePluginFormat.h"
#include "support/MessageLoop.h"
#include "support/PreparedProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using kelvane::test::FakePluginInstance;
using kelvane::test::makeNoise;
using kelvane::test::PreparedProcessor;
using kelvane::test::setPlainValue;

/** The ways a block runs through the effect, with the switches a host and a person flip. */
enum class BlockRoute
{
    everyStage,     // the graph with every stage on
    bandSwitching,  // the band's switch off every other host block: the pass-through
    hostBypassing,  // the host's bypass on every other host block
    hostingAPlugin, // the graph with a plug-in in its slot
};

const std::pair<BlockRoute, const char*> blockRoutes[] = {
    { BlockRoute::everyStage, "every stage" },
    { BlockRoute::bandSwitching, "band switching" },
    { BlockRoute::hostBypassing, "host bypassing" },
    { BlockRoute::hostingAPlugin, "hosting a plug-in" },
};

// Sizes prepared for, and blocks a host sends after preparing for them.
constexpr int preparedSizes[] = { 64, 512 };
constexpr int hostBlockSizes[] = { 65, 1000, 1024, 4096 };

constexpr double hostBlocksSampleRate = 48000.0;

std::unique_ptr<PreparedProcessor> makeRouteProcessor (int preparedSize, BlockRoute route)
{
    auto prepared = std::make_unique<PreparedProcessor> (hostBlocksSampleRate, preparedSize);
    prepared->setEveryStageOn();
    if (route == BlockRoute::hostingAPlugin)
    {
        auto& manager = *prepared->processor.pluginManager;
        manager.formatManager.addFormat (new kelvane::test::FakePluginFormat());
        manager.knownPluginList.addType (kelvane::test::FakePluginFormat::describe ("fake"));
        prepared->processor.getState().nonParams.hostedPluginIdentifier.set ("fake");
        EXPECT_TRUE (kelvane::test::runMessageLoopUntil (
            [&] { return prepared->processor.getHostedPluginInstance() != nullptr; }, 5000));
    }
    return prepared;
}

FakePluginInstance* hostedFake (PreparedProcessor& prepared)
{
    return dynamic_cast<FakePluginInstance*> (prepared.processor.getHostedPluginInstance());
}

/** What a host changes before a block: the band, the mix and the gain move (the band's type too,
    which the equaliser cross-fades over one block), and the route's switch flips. Returns whether
    the block goes to the host's bypass. */
bool changeBeforeHostBlock (PreparedProcessor& prepared, BlockRoute route, int hostBlock)
{
    auto& band = prepared.params().eqParams.eqParams[0];
    setPlainValue (*band.gainParam, 5.0f * (float) (hostBlock % 3));
    setPlainValue (*band.typeParam, (float) (hostBlock % 3));
    setPlainValue (*prepared.params().dryWet, 0.25f * (float) (1 + hostBlock % 3));
    setPlainValue (*prepared.params().outputGain, -3.0f * (float) (hostBlock % 4));

    const auto odd = hostBlock % 2 == 1;
    if (route == BlockRoute::bandSwitching)
        setPlainValue (*band.onOffParam, odd ? 0.0f : 1.0f);
    return route == BlockRoute::hostBypassing && odd;
}

/** How a run cuts its signal into the blocks it hands the processor. */
struct BlockPlan
{
    int hostBlockSize;
    int largestBlock; // the host's own blocks, or the prepared size to send each piece alone
    int emptyBlocksBefore = 0;
};

/** Runs the input through the processor in blocks of the plan; the host's changes come before the
    first block of each host block, and the planned empty blocks before every block. */
juce::AudioBuffer<float> runHostBlocks (PreparedProcessor& prepared, BlockRoute route,
                                        const juce::AudioBuffer<float>& input, const BlockPlan& plan)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    const auto process = [&] (int start, int length, bool bypassed)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        if (bypassed)
            prepared.processor.processBlockBypassed (block, midi);
        else
            prepared.processor.processBlock (block, midi);
    };

    auto bypassed = false;
    for (int start = 0; start < output.getNumSamples();)
    {
        const auto intoHostBlock = start % plan.hostBlockSize;
        if (intoHostBlock == 0)
            bypassed = changeBeforeHostBlock (prepared, route, start / plan.hostBlockSize);

        for (int empty = 0; empty < plan.emptyBlocksBefore; ++empty)
            process (start, 0, bypassed);

        const auto length =
            std::min ({ plan.largestBlock, plan.hostBlockSize - intoHostBlock, output.getNumSamples() - start });
        process (start, length, bypassed);
        start += length;
    }
    return output;
}

/** The samples in which two signals differ at all (NaN counts as differing). */
int countDifferingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int differing = 0;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int n = 0; n < a.getNumSamples(); ++n)
            differing += a.getSample (channel, n) != b.getSample (channel, n) ? 1 : 0;
    return differing;
}
} // namespace

// Hosts may exceed the size they prepared with: every buffer of the chain (dry line, oversampler,
// equaliser, analysers, the hosted plug-in) is sized for it, and a longer block wrote past them.
// A long block must give exactly what its prepared-size pieces give when a host sends them alone,
// latency included, and the hosted plug-in never sees more than it was prepared for.
TEST (PluginProcessorHostBlocks, LongerThanPreparedGivesExactlyWhatItsPreparedSizePiecesGive)
{
    for (const auto& [route, routeName] : blockRoutes)
        for (const auto preparedSize : preparedSizes)
            for (const auto hostBlockSize : hostBlockSizes)
            {
                SCOPED_TRACE (juce::String (routeName) + ", prepared for " + juce::String (preparedSize) +
                              ", blocks of " + juce::String (hostBlockSize));
                const auto input = makeNoise (2, 3 * hostBlockSize, 0.5f, hostBlockSize);

                auto longBlocks = makeRouteProcessor (preparedSize, route);
                const auto output = runHostBlocks (*longBlocks, route, input, { hostBlockSize, hostBlockSize });
                auto pieces = makeRouteProcessor (preparedSize, route);
                const auto expected = runHostBlocks (*pieces, route, input, { hostBlockSize, preparedSize });

                EXPECT_EQ (countDifferingSamples (output, expected), 0);
                EXPECT_EQ (longBlocks->processor.getLatencySamples(), pieces->processor.getLatencySamples());
                if (auto* hosted = hostedFake (*longBlocks))
                {
                    EXPECT_EQ (hosted->largestBlock.load(), std::min (preparedSize, hostBlockSize));
                    EXPECT_EQ (hosted->emptyBlocks.load(), 0);
                }
            }
}

// VST3 hosts send blocks without samples to hand over parameter changes: such a block takes the
// changes and touches no DSP, so a band-type change still cross-fades over the next real block.
TEST (PluginProcessorHostBlocks, EmptyBlocksWhileParametersChangeLeaveTheOutputAsWithoutThem)
{
    constexpr int blockSize = 512;
    for (const auto& [route, routeName] : blockRoutes)
    {
        SCOPED_TRACE (routeName);
        const auto input = makeNoise (2, 12 * blockSize, 0.5f, 12);

        auto withEmptyBlocks = makeRouteProcessor (blockSize, route);
        const auto output = runHostBlocks (*withEmptyBlocks, route, input, { blockSize, blockSize, 2 });
        auto without = makeRouteProcessor (blockSize, route);
        const auto expected = runHostBlocks (*without, route, input, { blockSize, blockSize });

        EXPECT_EQ (countDifferingSamples (output, expected), 0);
        if (auto* hosted = hostedFake (*withEmptyBlocks))
        {
            EXPECT_EQ (hosted->emptyBlocks.load(), 0);
        }
    }
}

// Splitting a long block costs no heap call: the pieces refer to the host's channels.
TEST (PluginProcessorHostBlocks, LongBlocksAllocateNothing)
{
    for (const auto route : { BlockRoute::everyStage, BlockRoute::hostingAPlugin })
    {
        auto prepared = makeRouteProcessor (64, route);
        std::vector<std::size_t> heapCalls;
        std::thread audio (
            [&]
            {
                auto buffer = makeNoise (2, 4096, 0.5f, 13);
                juce::MidiBuffer midi;
                for (int block = 0; block < 6; ++block)
                {
                    const kelvane::test::ScopedAllocationCounter allocations;
                    prepared->processor.processBlock (buffer, midi);
                    if (block >= 2)
                        heapCalls.push_back (allocations.getCount());
                }
            });
        audio.join();
        EXPECT_EQ (heapCalls, std::vector<std::size_t> (4, 0u))
            << (route == BlockRoute::everyStage ? "every stage" : "hosting");
    }
}
