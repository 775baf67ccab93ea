/*
 * Parses, prints and compares major.minor.patch versions. Parsing never fails, because stray
 * characters are dropped and absent parts read as 0.
 */
#include "kit/state/Version.h"

#include <limits>

namespace kit
{
namespace
{
    int readSaturatingInteger (const juce::String& digits)
    {
        constexpr auto highest = (juce::int64) std::numeric_limits<int>::max();
        juce::int64 result = 0;
        for (auto character : digits)
            result = juce::jmin (highest, result * 10 + (character - '0'));
        return (int) result;
    }
} // namespace

Version Version::fromString (const juce::String& text)
{
    const auto parts = juce::StringArray::fromTokens (text.retainCharacters ("0123456789."), ".", {});
    const auto part = [&parts] (int index) { return index < parts.size() ? readSaturatingInteger (parts[index]) : 0; };
    return { part (0), part (1), part (2) };
}

juce::String Version::toString() const
{
    // For non-negative parts, fromString of this text gives back an equal version.
    return juce::String (majorVersion) + "." + juce::String (minorVersion) + "." + juce::String (patchVersion);
}

bool Version::operator== (const Version& other) const noexcept
{
    return majorVersion == other.majorVersion && minorVersion == other.minorVersion &&
           patchVersion == other.patchVersion;
}

bool Version::operator!= (const Version& other) const noexcept
{
    return ! operator== (other);
}
} // namespace kit
