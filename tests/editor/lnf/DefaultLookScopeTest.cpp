/*
 * Checks that DefaultLookScope objects share one GlobalLNF look, installed as JUCE's default while
 * at least one scope is alive, so components and plain fonts pick it up. Once the last scope is
 * destroyed the default must go back to JUCE's own, in either closing order, and a later scope
 * must install the shared look again.
 */
#include "source/editor/lnf/DefaultLookScope.h"

#include <gtest/gtest.h>

namespace
{
using velmora::lnf::DefaultLookScope;
using velmora::lnf::GlobalLNF;

GlobalLNF* defaultGlobalLook()
{
    // Gives null whenever the current default look is not a GlobalLNF, which is how the tests see
    // that the look was uninstalled.
    return dynamic_cast<GlobalLNF*> (&juce::LookAndFeel::getDefaultLookAndFeel());
}

juce::String plainFontFamily()
{
    // A plain font's family follows the default look's typeface, so "Syne" shows that the shared
    // look is in effect.
    return juce::Font (14.0f).getTypefacePtr()->getName();
}

// Two editors, each holding a scope and a component drawn with the default look; closed in
// both orders. JUCE's assertions fail the test, so a look destroyed while in use shows up here.
class DefaultLookScopeTest : public ::testing::TestWithParam<bool>
{
};

TEST_P (DefaultLookScopeTest, SurvivorKeepsTheSharedLookAndTheLastResetsJucesDefault)
{
    const auto firstClosesFirst = GetParam();

    auto first = std::make_unique<DefaultLookScope>();
    auto firstLabel = std::make_unique<juce::Label> ("first", "first");
    auto second = std::make_unique<DefaultLookScope>();
    auto secondLabel = std::make_unique<juce::Label> ("second", "second");

    ASSERT_NE (defaultGlobalLook(), nullptr);
    EXPECT_EQ (defaultGlobalLook(), &first->getLook());
    EXPECT_EQ (&first->getLook(), &second->getLook());
    EXPECT_EQ (plainFontFamily(), "Syne");

    // References to the owning pointers, so resetting them below destroys the survivor and its
    // label in place.
    auto& survivor = firstClosesFirst ? second : first;
    auto& survivorLabel = firstClosesFirst ? secondLabel : firstLabel;
    (firstClosesFirst ? firstLabel : secondLabel).reset();
    (firstClosesFirst ? first : second).reset();

    EXPECT_EQ (defaultGlobalLook(), &survivor->getLook());
    // The surviving label must still resolve its look to the shared one after the other scope has
    // gone.
    EXPECT_EQ (&survivorLabel->getLookAndFeel(), &survivor->getLook());
    EXPECT_EQ (plainFontFamily(), "Syne");

    survivorLabel.reset();
    survivor.reset();

    EXPECT_EQ (defaultGlobalLook(), nullptr);
    EXPECT_NE (plainFontFamily(), "Syne");
}

INSTANTIATE_TEST_SUITE_P (ClosingOrders, DefaultLookScopeTest, ::testing::Bool(),
                          [] (const auto& testCase)
                          { return testCase.param ? "FirstClosesFirst" : "LastClosesFirst"; });

TEST (DefaultLookScope, ANewEditorAfterAllClosedInstallsTheLookAgain)
{
    {
        // Leaving this block destroys the only scope, so the next one must install the look from
        // scratch.
        const DefaultLookScope editor;
    }

    DefaultLookScope reopened;
    EXPECT_EQ (defaultGlobalLook(), &reopened.getLook());
    EXPECT_EQ (plainFontFamily(), "Syne");
}
} // namespace
