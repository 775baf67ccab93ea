#pragma once

#include <juce_core/juce_core.h>

namespace kit
{
/** A major.minor.patch version, as written at the head of a saved state. */
struct Version
{
    int majorVersion = 0;
    int minorVersion = 0;
    int patchVersion = 0;

    /** Drops every character other than digits and ".", splits the rest at "." and reads the
        first three parts (a missing or empty part is 0, a huge one saturates): "1.2.3-beta" -> 1, 2, 3. */
    static Version fromString (const juce::String& text);

    juce::String toString() const;

    bool operator== (const Version& other) const noexcept;
    bool operator!= (const Version& other) const noexcept;
};
} // namespace kit
