/*
 * Checks the shared font set: that its members are the named typefaces at height 14, that one set
 * is shared while a look is alive, that the default look turns the fonts tried into Syne Regular,
 * that glyphs Syne lacks come from the default sans-serif typeface, and that bytes which are not a
 * font give that default typeface.
 */
#include "source/editor/lnf/Fonts.h"
#include "source/editor/lnf/DefaultLookScope.h"
#include "source/editor/lnf/TypefaceWithFallback.h"

#include <gtest/gtest.h>

namespace
{
using velmora::Fonts;

TEST (Fonts, MembersAreTheirTypefacesAtHeight14)
{
    // SharedResourcePointer hands out one instance shared by all live pointers, creating it on
    // first use.
    const juce::SharedResourcePointer<Fonts> fonts;
    const std::tuple<const juce::Font*, const char*, const char*> expected[] = {
        { &fonts->syneRegular, "Syne", "Regular" },
        { &fonts->syneMedium, "Syne", "Medium" },
        { &fonts->syneBold, "Syne", "Bold" },
        { &fonts->geistMonoRegular, "Geist Mono", "Regular" },
    };

    // Each row names the expected family and style; the streamed family and style label which row
    // failed.
    for (const auto& [font, family, style] : expected)
    {
        EXPECT_EQ (font->getTypefacePtr()->getName(), family);
        EXPECT_EQ (font->getTypefacePtr()->getStyle(), style) << family;
        EXPECT_FLOAT_EQ (font->getHeight(), 14.0f) << family << " " << style;
    }
}

TEST (Fonts, OneSetIsSharedWhileALookLives)
{
    // The look is held for the whole test; the second pointer is expected to see the same typeface
    // as the first, even after the first pointer has gone out of scope.
    const velmora::lnf::GlobalLNF look;
    const juce::Typeface* firstTypeface = nullptr;
    {
        const juce::SharedResourcePointer<Fonts> first;
        // Only the address is kept and compared, never dereferenced after the first pointer is
        // gone.
        firstTypeface = first->syneRegular.getTypefacePtr().get();
    }

    const juce::SharedResourcePointer<Fonts> later;
    EXPECT_EQ (later->syneRegular.getTypefacePtr().get(), firstTypeface);
}

TEST (Fonts, EveryFontResolvesToSyneRegularThroughTheDefaultLook)
{
    const velmora::lnf::DefaultLookScope defaultLook;
    // Plain, bold, italic, a named serif family and the platform's default monospaced family are
    // all expected to resolve to Syne Regular while the default look is in scope.
    const juce::Font fonts[] = { juce::Font (14.0f), juce::Font (20.0f, juce::Font::bold),
                                 juce::Font (12.0f, juce::Font::italic), juce::Font ("DejaVu Serif", 14.0f, 0),
                                 juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, 0) };

    for (const auto& font : fonts)
    {
        EXPECT_EQ (font.getTypefacePtr()->getName(), "Syne") << font.getTypefaceName();
        EXPECT_EQ (font.getTypefacePtr()->getStyle(), "Regular") << font.getTypefaceName();
    }
}

TEST (Fonts, CharactersSyneLacksUseTheDefaultSansSerif)
{
    const juce::SharedResourcePointer<Fonts> fonts;
    // The dynamic_cast gives null if the typeface is not the fallback-aware type, and ASSERT_NE
    // then stops the test before it is used.
    auto* typeface = dynamic_cast<velmora::lnf::TypefaceWithFallback*> (fonts->syneRegular.getTypefacePtr().get());
    ASSERT_NE (typeface, nullptr);

    EXPECT_TRUE (typeface->primaryHasGlyph ('A'));
    EXPECT_TRUE (typeface->primaryHasGlyph ('e'));
    EXPECT_FALSE (typeface->primaryHasGlyph (0x65e5)); // a CJK ideograph

    juce::Path drawn, fallbackGlyph;
    ASSERT_TRUE (typeface->getOutlineForGlyph (0x65e5, drawn));
    Fonts::defaultSansSerifTypeface()->getOutlineForGlyph (0x65e5, fallbackGlyph);
    EXPECT_FALSE (drawn.isEmpty());
    // The drawn outline must equal the fallback typeface's own outline for the ideograph, not
    // merely be non-empty.
    EXPECT_EQ (drawn, fallbackGlyph);

    // Spacing of a mixed string: the missing character advances by the fallback's width.
    const auto mixed = typeface->getStringWidth (juce::String::charToString (0x65e5) + "A");
    const auto expected = Fonts::defaultSansSerifTypeface()->getStringWidth (juce::String::charToString (0x65e5)) +
                          typeface->getStringWidth ("A");
    EXPECT_NEAR (mixed, expected, 1.0e-5f);
}

TEST (Fonts, BytesThatAreNoFontGiveTheDefaultSansSerif)
{
    const char notAFont[] = "certainly not a TrueType file";
    // sizeof counts the terminating zero, so the byte count is the text length plus one.
    const auto font = Fonts::makeFont (notAFont, sizeof (notAFont), true);

    EXPECT_EQ (font.getTypefacePtr()->getName(), Fonts::defaultSansSerifTypeface()->getName());
    EXPECT_FALSE (font.getTypefacePtr()->getName().isEmpty());
    // A positive width shows the fallback typeface really measures text, not just that it has a
    // name.
    EXPECT_GT (font.getStringWidthFloat ("Text"), 0.0f);
}
} // namespace
