#include "source/engine/PluginProcessor.h"
#include "support/BuiltPlugin.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::describeBuiltVst3;
using kelvane::test::loadBuiltVst3;

void processOneBlock (juce::AudioPluginInstance& instance)
{
    instance.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
    instance.releaseResources();
}

TEST (Vst3Identity, DescriptionNamesTheEffect)
{
    const auto description = describeBuiltVst3();

    EXPECT_EQ (description.name, "Kelvane");
    EXPECT_EQ (description.manufacturerName, "Velmora LLC");
    // The version's one literal outside the project's CMake file: a new version changes it here too.
    EXPECT_EQ (description.version, "0.0.55");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.startsWith ("Fx")) << description.category;
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (Vst3Identity, ParametersMatchTheEffectInOrderFollowedByTheHostBypass)
{
    auto hosted = loadBuiltVst3();
    ASSERT_NE (hosted, nullptr);

    velmora::PluginProcessor reference;
    const auto& expected = reference.getParameters();
    const auto& actual = hosted->getParameters();

    ASSERT_EQ (expected.size(), 16);
    ASSERT_EQ (actual.size(), expected.size() + 1) << "sixteen parameters and the wrapper's bypass";

    for (int index = 0; index < expected.size(); ++index)
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (actual.getUnchecked (index)->getName (64), expected.getUnchecked (index)->getName (64));
        EXPECT_NEAR (actual.getUnchecked (index)->getDefaultValue(), expected.getUnchecked (index)->getDefaultValue(),
                     1.0e-6f);
        EXPECT_NEAR (actual.getUnchecked (index)->getValue(), expected.getUnchecked (index)->getValue(), 1.0e-6f);
        EXPECT_EQ (actual.getUnchecked (index)->getText (actual.getUnchecked (index)->getValue(), 64),
                   expected.getUnchecked (index)->getText (expected.getUnchecked (index)->getValue(), 64));
    }

    auto* bypass = hosted->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass, actual.getLast());
}

TEST (Vst3Identity, StateSurvivesTheVst3Interface)
{
    auto original = loadBuiltVst3();
    ASSERT_NE (original, nullptr);

    const auto& parameters = original->getParameters();
    // Values each parameter can hold exactly: dry/wet, output gain, the third saturation type,
    // the band switched off.
    for (auto [index, value] : { std::pair { 0, 0.25f }, { 5, 0.75f }, { 6, 2.0f / 3.0f }, { 15, 0.0f } })
        parameters.getUnchecked (index)->setValueNotifyingHost (value);

    // A VST3 host hands parameter changes to the processor with the next block.
    processOneBlock (*original);

    juce::MemoryBlock saved;
    original->getStateInformation (saved);

    auto restored = loadBuiltVst3();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    // Inside a Linux VST3 the plug-in runs its own message thread, so the host's call is not on
    // it: the plug-in loads the state on its message thread a timer tick later.
    const auto restoredValueOf = [&restored] (int index)
    { return restored->getParameters().getUnchecked (index)->getValue(); };
    const auto allRestored = [&]
    {
        for (int index = 0; index < parameters.size(); ++index)
            if (std::abs (restoredValueOf (index) - parameters.getUnchecked (index)->getValue()) > 1.0e-6f)
                return false;
        return true;
    };
    for (int attempt = 0; attempt < 200 && ! allRestored(); ++attempt)
        juce::Thread::sleep (10);

    for (int index = 0; index < parameters.size(); ++index)
        EXPECT_NEAR (restoredValueOf (index), parameters.getUnchecked (index)->getValue(), 1.0e-6f)
            << "parameter " << index;

    juce::MemoryBlock savedAgain;
    restored->getStateInformation (savedAgain);
    EXPECT_EQ (savedAgain, saved);
}
} // namespace
