#include "source/editor/lnf/DefaultLookScope.h"

namespace velmora::lnf
{
DefaultLookScope::InstalledLook::InstalledLook()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
}

DefaultLookScope::InstalledLook::~InstalledLook()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // Fonts without a typeface of their own would otherwise keep resolving to Syne.
    juce::Typeface::clearTypefaceCache();
}
} // namespace velmora::lnf
