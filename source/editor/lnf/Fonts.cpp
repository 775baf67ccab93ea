#include "source/editor/lnf/Fonts.h"

#include "source/editor/lnf/TypefaceWithFallback.h"

#include <EditorResources.h>

namespace velmora
{
namespace
{
    constexpr float fontHeight = 14.0f;
}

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
    auto typeface = juce::Typeface::createSystemTypefaceFor (fontFileData, numBytes);

    // FreeType answers a typeface without a face (and without a name) for bytes it cannot read.
    if (typeface == nullptr || typeface->getName().isEmpty())
        return juce::Font (defaultSansSerifTypeface()).withHeight (fontHeight);

    if (withFallback)
        typeface = new lnf::TypefaceWithFallback (typeface, defaultSansSerifTypeface());

    return juce::Font (typeface).withHeight (fontHeight);
}
} // namespace velmora
