#include "validation/HostedEffect.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::HostedEffect;
namespace HostedParameter = kelvane::test::HostedParameter;

/** Every parameter at a random value, the host's bypass included, handed to the processor. */
void randomiseEverything (HostedEffect& effect, juce::Random& random)
{
    effect.randomiseParameters (random);
    effect.set (HostedParameter::hostBypass, random.nextBool() ? 1.0f : 0.0f);
    effect.processSilence (effect.getMaximumBlockSize());
}

std::string listValues (const std::vector<float>& values)
{
    juce::StringArray texts;
    for (auto value : values)
        texts.add (juce::String (value, 6));
    return texts.joinIntoString (" ").toStdString();
}

class Vst3State : public ::testing::TestWithParam<int>
{
};

// A host saves a project, the user changes everything, then reopens the project: in the same
// instance and in a new one every parameter comes back, and saving again gives the same bytes.
TEST_P (Vst3State, RandomSettingsComeBackAndSaveToTheSameBytes)
{
    HostedEffect effect;
    ASSERT_TRUE (effect.isLoaded());
    juce::Random random (GetParam());

    randomiseEverything (effect, random);
    const auto saved = effect.saveState();
    const auto values = effect.parameterValues();

    randomiseEverything (effect, random);
    ASSERT_FALSE (kelvane::test::parameterValuesMatch (effect.parameterValues(), values));

    HostedEffect fresh;
    ASSERT_TRUE (fresh.isLoaded());

    for (auto* target : { &effect, &fresh })
    {
        SCOPED_TRACE (target == &effect ? "the same instance" : "a fresh instance");
        EXPECT_TRUE (target->restoreState (saved, values))
            << "expected " << listValues (values) << "\nfound    " << listValues (target->parameterValues());

        // What the host echoes back of the restored values reaches the processor first.
        target->processSilence (target->getMaximumBlockSize());
        EXPECT_EQ (target->saveState(), saved);
    }
}

INSTANTIATE_TEST_SUITE_P (Seeds, Vst3State, ::testing::Values (1, 2, 3, 4));
} // namespace
