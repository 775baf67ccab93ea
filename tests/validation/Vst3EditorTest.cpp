#include "support/TestEnvironment.h"
#include "validation/EditorOnDesktop.h"
#include "validation/HostedEffect.h"
#include "validation/PlayingThread.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::EditorOnDesktop;
using kelvane::test::HostedEffect;
using kelvane::test::PlayingThread;

/** Plays silence through the effect until destroyed. */
PlayingThread playSilence (HostedEffect& effect)
{
    return PlayingThread ([&effect, silence = juce::AudioBuffer<float> (2, effect.getMaximumBlockSize())]
                          { effect.process (silence); });
}

bool opensAtTheEffectsDefaultSize (const EditorOnDesktop& window)
{
    return window.waitForSize (1500, 780);
}

TEST (Vst3Editor, OpensResizesAndClosesWhileProcessingTwice)
{
    HostedEffect effect;
    ASSERT_TRUE (effect.isLoaded());
    ASSERT_TRUE (effect.instance().hasEditor());
    const auto audio = playSilence (effect);

    for (int round = 0; round < 2; ++round)
    {
        EditorOnDesktop window (effect.instance());
        ASSERT_NE (window.get(), nullptr);
        EXPECT_TRUE (opensAtTheEffectsDefaultSize (window)) << window.get()->getBounds().toString();

        window.get()->setSize (1300, 700);
        kelvane::test::runMessageLoop (200);
        EXPECT_EQ (window.get()->getBounds().getBottomRight(), juce::Point<int> (1300, 700));

        // Back to the default, so the next round opens there again.
        window.get()->setSize (1500, 780);
        kelvane::test::runMessageLoop (200);
    }

    const auto blocksBefore = audio.blocks();
    kelvane::test::runMessageLoop (50);
    EXPECT_GT (audio.blocks(), blocksBefore) << "the audio kept running";
}

TEST (Vst3Editor, TwoEditorsAtOnce)
{
    HostedEffect first, second;
    ASSERT_TRUE (first.isLoaded() && second.isLoaded());
    const auto firstAudio = playSilence (first);
    const auto secondAudio = playSilence (second);

    auto a = std::make_unique<EditorOnDesktop> (first.instance());
    auto b = std::make_unique<EditorOnDesktop> (second.instance());
    ASSERT_TRUE (a->get() != nullptr && b->get() != nullptr);
    EXPECT_TRUE (opensAtTheEffectsDefaultSize (*a));
    EXPECT_TRUE (opensAtTheEffectsDefaultSize (*b));

    a.reset();
    kelvane::test::runMessageLoop (100);
    b->get()->setSize (1400, 760);
    kelvane::test::runMessageLoop (200);
    EXPECT_EQ (b->get()->getBounds().getBottomRight(), juce::Point<int> (1400, 760));
}
} // namespace
