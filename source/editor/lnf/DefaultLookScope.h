#pragma once

#include "source/editor/lnf/GlobalLNF.h"

namespace velmora::lnf
{
/**
    Makes one shared `GlobalLNF` JUCE's default look while any scope exists.

    An editor window holds one as its first member, so it outlives the window's children. The
    first scope creates the look and makes it the default; the last one to go resets JUCE's
    default look and clears JUCE's typeface cache, so a plain `juce::Font` resolves to JUCE's
    own typeface again. Closing one of several open editors leaves the others' look alone.
    Message thread only.
*/
class DefaultLookScope
{
public:
    DefaultLookScope() = default;

    /** The shared default look. */
    GlobalLNF& getLook() noexcept { return installed->look; }

private:
    struct InstalledLook
    {
        InstalledLook();
        ~InstalledLook();

        GlobalLNF look;
    };

    juce::SharedResourcePointer<InstalledLook> installed;

    JUCE_DECLARE_NON_COPYABLE (DefaultLookScope)
};
} // namespace velmora::lnf
