#include "source/editor/lnf/Fonts.h"

#include "source/editor/lnf/TypefaceWithFallback.h"

#include <EditorResources.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace velmora
{
namespace
{
    constexpr float fontHeight = 14.0f;

    // JUCE 7 hands the bytes to FreeType and then reads the face without checking that FreeType
    // opened one, so bytes that are no font would crash it: ask FreeType first.
    bool isReadableFont (const void* data, size_t numBytes)
    {
        FT_Library library = nullptr;

        if (data == nullptr || numBytes == 0 || FT_Init_FreeType (&library) != 0)
            return false;

        FT_Face face = nullptr;
        const auto opened =
            FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) numBytes, 0, &face) == 0;

        if (face != nullptr)
            FT_Done_Face (face);

        FT_Done_FreeType (library);
        return opened;
    }
} // namespace

Fonts::Fonts()
    : syneRegular (makeFont (EditorResources::SyneRegular_ttf, EditorResources::SyneRegular_ttfSize, true))
    , syneMedium (makeFont (EditorResources::SyneMedium_ttf, EditorResources::SyneMedium_ttfSize, true))
    , syneBold (makeFont (EditorResources::SyneBold_ttf, EditorResources::SyneBold_ttfSize, true))
    , geistMonoRegular (
          makeFont (EditorResources::GeistMonoRegular_ttf, EditorResources::GeistMonoRegular_ttfSize, false))
{
}

juce::Typeface::Ptr Fonts::defaultSansSerifTypeface()
{
    // The platform's own resolution: a look's getTypefaceForFont would answer Syne here.
    return juce::Font::getDefaultTypefaceForFont (juce::Font (fontHeight));
}

juce::Font Fonts::makeFont (const void* fontFileData, size_t numBytes, bool withFallback)
{
    if (! isReadableFont (fontFileData, numBytes))
        return juce::Font (defaultSansSerifTypeface()).withHeight (fontHeight);

    auto typeface = juce::Typeface::createSystemTypefaceFor (fontFileData, numBytes);

    if (withFallback)
        typeface = new lnf::TypefaceWithFallback (typeface, defaultSansSerifTypeface());

    return juce::Font (typeface).withHeight (fontHeight);
}
} // namespace velmora
